# Plays the matches whose profile the optimised build is tuned with:
#   cmake -DKORVO=<instrumented korvo> -DCONTENT=<content> -DWORK=<dir> -DPROFILE=<dir> -P TrainingMatches.cmake
# Two shipped matches (the careful and the greedy autopilot), a crowd of
# 1000 on the shipped arena and a crowd of 3000 on an arena grown to the
# shipped density: the crowds run the same code as a shipped match, but
# with other branches hot, and a profile of small matches alone tunes
# the build for them and for nothing else.
cmake_minimum_required(VERSION 3.25)
foreach(variable KORVO CONTENT WORK PROFILE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TrainingMatches.cmake needs -D${variable}=...")
  endif()
endforeach()

# Counts from an earlier training would be merged into the new ones.
file(REMOVE_RECURSE "${PROFILE}" "${WORK}")
file(MAKE_DIRECTORY "${PROFILE}" "${WORK}")

# A crowd of `bots` on the shipped arena with its sides scaled by `side`
# (1: as shipped).
function(make_crowd_content name bots side)
  set(dir "${WORK}/${name}")
  file(COPY "${CONTENT}/" DESTINATION "${dir}")
  file(READ "${dir}/System/BellanceData.json" balance)
  string(JSON balance SET "${balance}" fields AISpawnSize ${bots})
  # Nobody runs out of lives, so the crowd stays a crowd to the end.
  string(JSON balance SET "${balance}" fields DefaultLifeCount 1000000)
  file(WRITE "${dir}/System/BellanceData.json" "${balance}")
  file(READ "${dir}/InGame/Field.json" field)
  string(JSON field SET "${field}" scale "[${side}, 1.0, ${side}]")
  file(WRITE "${dir}/InGame/Field.json" "${field}")
endfunction()

function(play name)
  execute_process(
    COMMAND "${KORVO}" --headless --prefs-dir "${WORK}/prefs-${name}" ${ARGN}
    OUTPUT_FILE "${WORK}/${name}.out"
    ERROR_FILE "${WORK}/${name}.out"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(READ "${WORK}/${name}.out" output)
    message(FATAL_ERROR "training match ${name} failed (${result}):\n${output}")
  endif()
endfunction()

make_crowd_content(crowd1000 1000 1.0)
# The shipped arena holds 16 fighters: sqrt(3001 / 16) = 13.7.
make_crowd_content(crowd3000 3000 13.7)
play(careful --seed 1 --matches 1)
play(greedy --seed 4 --matches 1 --autopilot greedy)
play(crowd1000 --seed 5 --content "${WORK}/crowd1000" --frames 1200)
play(crowd3000 --seed 7 --content "${WORK}/crowd3000" --frames 600)
