/* A stand-in for Windows' own opengl32.dll on a machine without a graphics driver: its
 * contexts are made and made current, but it knows no extension (wglGetProcAddress finds
 * nothing, so there is no wglCreateContextAttribsARB) and reports OpenGL 1.1 with no
 * shading language. The program tests put it beside tarnwick.exe. Three variables change
 * what it reports, so one stand-in plays several drivers (one that claims OpenGL 3 finds
 * glGetStringi here, as every toolkit asks for it, and no other function of OpenGL 2 or 3):
 *   STANDIN_GL_VERSION     the GL_VERSION text ("1.1.0" when unset)
 *   STANDIN_GLSL_VERSION   the GL_SHADING_LANGUAGE_VERSION text (none when unset)
 *   STANDIN_PIXEL_FORMAT   "accelerated" for a driver's format; otherwise Windows'
 *                          generic software format, which GLFW does not take */
#include <stdlib.h>
#include <string.h>
#include <windows.h>

typedef unsigned int GLenum;
typedef unsigned char GLubyte;

#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03
#define GL_SHADING_LANGUAGE_VERSION 0x8B8C
#define GL_INVALID_ENUM 0x0500

static HGLRC current_context;
static HDC current_dc;
static LONG_PTR contexts_made;
static GLenum last_error;

HGLRC standin_wglCreateContext(HDC dc) {
  (void)dc;
  return (HGLRC)(0x1000 + ++contexts_made);
}

BOOL standin_wglDeleteContext(HGLRC context) {
  if (context == current_context) current_context = NULL;
  return TRUE;
}

BOOL standin_wglMakeCurrent(HDC dc, HGLRC context) {
  current_dc = context != NULL ? dc : NULL;
  current_context = context;
  return TRUE;
}

HGLRC standin_wglGetCurrentContext(void) { return current_context; }
HDC standin_wglGetCurrentDC(void) { return current_dc; }
PROC standin_wglGetProcAddress(LPCSTR name) {
  (void)name;
  return NULL;
}
BOOL standin_wglShareLists(HGLRC a, HGLRC b) {
  (void)a;
  (void)b;
  return TRUE;
}
BOOL standin_wglSwapBuffers(HDC dc) {
  (void)dc;
  return TRUE;
}

static void describe(PIXELFORMATDESCRIPTOR* pfd) {
  const char* kind = getenv("STANDIN_PIXEL_FORMAT");
  memset(pfd, 0, sizeof *pfd);
  pfd->nSize = sizeof *pfd;
  pfd->nVersion = 1;
  pfd->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  if (kind == NULL || strcmp(kind, "accelerated") != 0) pfd->dwFlags |= PFD_GENERIC_FORMAT;
  pfd->iPixelType = PFD_TYPE_RGBA;
  pfd->cColorBits = 32;
  pfd->cRedBits = pfd->cGreenBits = pfd->cBlueBits = pfd->cAlphaBits = 8;
  pfd->cRedShift = 16;
  pfd->cGreenShift = 8;
  pfd->cAlphaShift = 24;
  pfd->cDepthBits = 24;
  pfd->cStencilBits = 8;
}

/* One pixel format, number 1. */
int standin_wglChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd) {
  (void)dc;
  (void)pfd;
  return 1;
}
int standin_wglDescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd) {
  (void)dc;
  if (pfd != NULL && format == 1 && size >= sizeof *pfd) describe(pfd);
  return 1;
}
int standin_wglGetPixelFormat(HDC dc) {
  (void)dc;
  return 1;
}
BOOL standin_wglSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd) {
  (void)dc;
  (void)pfd;
  return format == 1;
}

const GLubyte* standin_glGetString(GLenum name) {
  const char* text = NULL;
  switch (name) {
    case GL_VENDOR: text = "Microsoft Corporation"; break;
    case GL_RENDERER: text = "GDI Generic"; break;
    case GL_VERSION: text = getenv("STANDIN_GL_VERSION") != NULL ? getenv("STANDIN_GL_VERSION") : "1.1.0"; break;
    case GL_EXTENSIONS: text = ""; break;
    case GL_SHADING_LANGUAGE_VERSION: text = getenv("STANDIN_GLSL_VERSION"); break;
    default: break;
  }
  if (text == NULL) last_error = GL_INVALID_ENUM;
  return (const GLubyte*)text;
}

GLenum standin_glGetError(void) {
  const GLenum error = last_error;
  last_error = 0;
  return error;
}

const GLubyte* standin_glGetStringi(GLenum name, unsigned int index) {
  (void)name;
  (void)index;
  last_error = GL_INVALID_ENUM;
  return NULL;
}

/* What GLFW and glad call before the game would draw: they do nothing here. */
void standin_glGetIntegerv(GLenum name, int* value) {
  (void)name;
  if (value != NULL) *value = 0;
}
void standin_glClear(unsigned int mask) { (void)mask; }
void standin_glClearColor(float r, float g, float b, float a) {
  (void)r;
  (void)g;
  (void)b;
  (void)a;
}
void standin_glViewport(int x, int y, int w, int h) {
  (void)x;
  (void)y;
  (void)w;
  (void)h;
}
void standin_glFlush(void) {}
void standin_glFinish(void) {}
