#pragma once

// The OpenGL ES 3.2 and extension declarations, plus what desktop core GL adds that the OpenGL
// ES headers lack: the call layer serves both from one code path.

#include <GLES3/gl32.h>
// After the ES 3 header: only the extension declarations that it does not already make.
#include <GLES2/gl2ext.h>

typedef void(GL_APIENTRYP PFNGLDRAWBUFFERPROC)(GLenum buf);
typedef void(GL_APIENTRYP PFNGLCLEARDEPTHPROC)(GLdouble depth);
typedef void(GL_APIENTRYP PFNGLPOLYGONMODEPROC)(GLenum face, GLenum mode);
typedef void(GL_APIENTRYP PFNGLPATCHPARAMETERFVPROC)(GLenum pname, const GLfloat* values);
typedef void(GL_APIENTRYP PFNGLCLEARBUFFERDATAPROC)(GLenum target, GLenum internalformat, GLenum format, GLenum type,
                                                    const void* data);
typedef void(GL_APIENTRYP PFNGLCLEARBUFFERSUBDATAPROC)(GLenum target, GLenum internalformat, GLintptr offset,
                                                       GLsizeiptr size, GLenum format, GLenum type, const void* data);

// Desktop core enums.
constexpr GLenum GL_COLOR_LOGIC_OP = 0x0BF2;
constexpr GLenum GL_LINE_SMOOTH = 0x0B20;
constexpr GLenum GL_POLYGON_SMOOTH = 0x0B41;
constexpr GLenum GL_POLYGON_OFFSET_POINT = 0x2A01;
constexpr GLenum GL_POLYGON_OFFSET_LINE = 0x2A02;
constexpr GLenum GL_MULTISAMPLE = 0x809D;
constexpr GLenum GL_SAMPLE_ALPHA_TO_ONE = 0x809F;
constexpr GLenum GL_DEPTH_CLAMP = 0x864F;
constexpr GLenum GL_FRAMEBUFFER_SRGB = 0x8DB9;
constexpr GLenum GL_PRIMITIVE_RESTART = 0x8F9D;
constexpr GLenum GL_TEXTURE_CUBE_MAP_SEAMLESS = 0x884F;
constexpr GLenum GL_PROGRAM_POINT_SIZE = 0x8642;
constexpr GLenum GL_PARAMETER_BUFFER_ARB = 0x80EE;
constexpr GLenum GL_QUERY_BUFFER = 0x9192;
constexpr GLenum GL_STEREO = 0x0C33;
constexpr GLenum GL_LINE = 0x1B01;
constexpr GLenum GL_FILL = 0x1B02;
constexpr GLenum GL_TEXTURE_LOD_BIAS = 0x8501;
constexpr GLenum GL_ALPHA8 = 0x803C;
constexpr GLenum GL_ALPHA16 = 0x803E;
constexpr GLenum GL_R16 = 0x822A;
constexpr GLenum GL_VIRTUAL_PAGE_SIZE_X_ARB = 0x9195;
constexpr GLenum GL_VIRTUAL_PAGE_SIZE_Y_ARB = 0x9196;
constexpr GLenum GL_TEXTURE_SPARSE_ARB = 0x91A6;
constexpr GLenum GL_NUM_SPARSE_LEVELS_ARB = 0x91AA;
constexpr GLenum GL_MAX_TRANSFORM_FEEDBACK_BUFFERS = 0x8E70;

// The mark of an engine value that has no GL form: never handed to GL.
constexpr uint32_t kGLNoValue = 0xBEEFBEEFu;
