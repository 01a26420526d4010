# The optimised native build is tuned with a profile of training matches.
#
# A second build of the game, instrumented, lives under training/ in the
# build folder. It plays the matches of TrainingMatches.cmake, and every
# source of this build is then compiled with the counts they left: which
# branches a frame takes, which calls are hot, which loops run long. A
# crowd frame is branchy code over thousands of fighters, and it runs
# about a tenth faster so. The profile only guides the optimiser: floating
# point rounds as written either way, so a seed plays the same match.
#
# Both builds name their counts by object paths relative to their own
# folder, so that one's counts are found for the other's objects.
option(KORVO_TRAINED "Tune the optimised native build with a profile of training matches" ON)
set(KORVO_TRAINING_PROFILE "" CACHE PATH "Set in the instrumented build: where its counts go")

# The targets whose sources the training ran: none of them is compiled
# before the counts are in.
function(korvo_compile_after_training)
  if(TARGET korvo_training)
    foreach(target ${ARGN})
      add_dependencies(${target} korvo_training)
    endforeach()
  endif()
endfunction()

if(KORVO_TRAINING_PROFILE)
  add_compile_options(-fprofile-generate=${KORVO_TRAINING_PROFILE} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
    -fprofile-update=prefer-atomic)
  add_link_options(-fprofile-generate=${KORVO_TRAINING_PROFILE})
  return()
endif()
if(NOT KORVO_TRAINED)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The counts' layout and the path prefix are GCC's own.
  message(STATUS "Building untrained: the training needs GCC, not ${CMAKE_CXX_COMPILER_ID}")
  return()
endif()

include(ExternalProject)
set(KORVO_TRAINING_DIR ${CMAKE_BINARY_DIR}/training)
set(KORVO_TRAINING_COUNTS ${KORVO_TRAINING_DIR}/profile)
ExternalProject_Add(korvo_instrumented
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KORVO_TRAINING_DIR}/build
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DKORVO_TRAINING_PROFILE=${KORVO_TRAINING_COUNTS}
    -DKORVO_TESTS=OFF -DKORVO_BENCHMARKS=OFF
  # Compiled as this build is, or the counts would not fit its code.
  CMAKE_CACHE_ARGS
    -DCMAKE_CXX_FLAGS:STRING=${CMAKE_CXX_FLAGS}
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=${CMAKE_CXX_FLAGS_RELWITHDEBINFO}
    -DCMAKE_CXX_FLAGS_RELEASE:STRING=${CMAKE_CXX_FLAGS_RELEASE}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target korvo
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${KORVO_TRAINING_DIR}/build/korvo
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON)

set(KORVO_TRAINING_STAMP ${KORVO_TRAINING_DIR}/trained.stamp)
add_custom_command(OUTPUT ${KORVO_TRAINING_STAMP}
  COMMAND ${CMAKE_COMMAND} -DKORVO=${KORVO_TRAINING_DIR}/build/korvo -DCONTENT=${CMAKE_SOURCE_DIR}/content
    -DWORK=${KORVO_TRAINING_DIR}/matches -DPROFILE=${KORVO_TRAINING_COUNTS}
    -P ${CMAKE_SOURCE_DIR}/cmake/TrainingMatches.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${KORVO_TRAINING_STAMP}
  DEPENDS ${KORVO_TRAINING_DIR}/build/korvo ${CMAKE_SOURCE_DIR}/cmake/TrainingMatches.cmake
  COMMENT "Playing the training matches"
  VERBATIM)
add_custom_target(korvo_training DEPENDS ${KORVO_TRAINING_STAMP})
add_dependencies(korvo_training korvo_instrumented)

# Sources the training never ran (tests, benchmarks) have no counts and are
# optimised as they would be without them.
add_compile_options(-fprofile-use=${KORVO_TRAINING_COUNTS} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
  -fprofile-partial-training -Wno-missing-profile)
add_link_options(-fprofile-use=${KORVO_TRAINING_COUNTS})
# Inlined deeper by the counts, std::string's own copies draw GCC 12's
# false "overflow" warnings at link time. The same sources are checked with
# the warning on wherever they are compiled without counts.
add_link_options(-Wno-stringop-overflow)

