/*
 * Turns a pair of GLSL sources into a linked program object. BuildGlProgram compiles both stages
 * through Compile, links them, and releases its shader objects on success and on failure alike.
 * Whichever step fails returns 0 and puts the driver's log into error, prefixed with the step's
 * name; on success error is left untouched.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {
namespace {

std::string ShaderLog(const GlFunctions& gl, GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log, so at least
    // one zeroed byte is kept and an empty log reads as "".
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(const GlFunctions& gl, GLenum kind, const char* source, std::string& error) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    // The log belongs to the shader object, so it must be read before the delete below.
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + ShaderLog(gl, shader);
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildGlProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return 0;
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        gl.DeleteShader(vertex);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // GL only marks an attached shader for deletion and frees it together with the program, so
    // from here on deleting the program is the only cleanup left.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("program: ") + log.data();
    gl.DeleteProgram(program);
    return 0;
}

}  // namespace engine
