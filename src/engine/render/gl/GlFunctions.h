/*
 * Keeps one list of GL functions and expands it twice: here into the pointer members of
 * GlFunctions, and in Load into the lookups that fill them. Adding a row therefore gives both the
 * member and its loading, with no second place to update. Load must succeed before the pointers
 * are called, and they hold for the context that was current at the time. Each row is a
 * requirement, since a single failed lookup makes Load return false.
 */
#pragma once

#include <string>

#ifndef GL_GLES_PROTOTYPES
// Has to come before the GLES header, which then declares the constants and pointer types but not
// the functions themselves. A direct call such as glClear fails to compile instead of bringing in
// a link dependency. A build that already defines the macro keeps its own value.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace engine {

// Every GL ES 3.0 entry point the renderer uses, as (pointer type, name).
#define KORVO_GL_FUNCTIONS(X)                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)               \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                   \
    X(PFNGLCLEARPROC, Clear)                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                         \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                     \
    X(PFNGLCULLFACEPROC, CullFace)                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                   \
    X(PFNGLDELETESHADERPROC, DeleteShader)                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                           \
    X(PFNGLDISABLEPROC, Disable)                               \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                     \
    X(PFNGLENABLEPROC, Enable)                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLFRONTFACEPROC, FrontFace)                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)               \
    X(PFNGLGETERRORPROC, GetError)                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                       \
    X(PFNGLGETSTRINGPROC, GetString)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                       \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                   \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)       \
    X(PFNGLVIEWPORTPROC, Viewport)

// Finds a GL function of the current context by name; the platform's window provides it.
using GlProcLookup = void* (*)(const char* name);

// The GL functions of the current context, looked up at run time, so nothing
// links against a GL library and one binary serves GL ES and desktop drivers alike.
struct GlFunctions {
// Turns a row into a member: the Clear row becomes a PFNGLCLEARPROC named Clear, starting as null.
// That null matters after a failed Load, because the GlBackend destructor tests its delete
// functions before calling them.
#define KORVO_GL_DECLARE(type, name) type name = nullptr;
    // Names are listed without their prefix because Load puts gl in front for the lookup:
    // BindBuffer is looked up as glBindBuffer. The pointer type must match the function, as Load
    // casts the untyped result to it and the compiler cannot notice a wrong pairing.
    KORVO_GL_FUNCTIONS(KORVO_GL_DECLARE)
#undef KORVO_GL_DECLARE

    // False, naming the first function the driver lacks, when one is missing.
    bool Load(GlProcLookup lookup, std::string& missing);
};

}  // namespace engine
