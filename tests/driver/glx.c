/* A stand-in libGL.so.1 for X11: a GLX that offers one pixel format, which is only
 * single-buffered. A window toolkit that asks for the double buffer the game presents
 * its frames with finds no format it can use, as on an X server whose GLX has none (a
 * remote or virtual display). It makes no context and draws nothing. The real-window
 * tests put its folder first on LD_LIBRARY_PATH of one run of the program. */
#include <stdlib.h>

#define GLX_VENDOR 1
#define GLX_VERSION 2
#define GLX_DOUBLEBUFFER 5
#define GLX_RED_SIZE 8
#define GLX_GREEN_SIZE 9
#define GLX_BLUE_SIZE 10
#define GLX_ALPHA_SIZE 11
#define GLX_DEPTH_SIZE 12
#define GLX_STENCIL_SIZE 13
#define GLX_DRAWABLE_TYPE 0x8010
#define GLX_RENDER_TYPE 0x8011
#define GLX_WINDOW_BIT 0x1
#define GLX_RGBA_BIT 0x1
#define GLX_BAD_ATTRIBUTE 2

/* Xlib's and GLX's handles are only passed through here. */
typedef void* Display;
typedef void* FBConfig;
typedef unsigned long Drawable;

static int the_format;

int glXQueryExtension(Display dpy, int* error_base, int* event_base) {
  (void)dpy;
  if (error_base != NULL) *error_base = 0;
  if (event_base != NULL) *event_base = 0;
  return 1;
}

int glXQueryVersion(Display dpy, int* major, int* minor) {
  (void)dpy;
  *major = 1;
  *minor = 4;
  return 1;
}

const char* glXQueryExtensionsString(Display dpy, int screen) {
  (void)dpy;
  (void)screen;
  return "";
}

const char* glXGetClientString(Display dpy, int name) {
  (void)dpy;
  switch (name) {
    case GLX_VENDOR: return "Tarnwick stand-in";
    case GLX_VERSION: return "1.4";
    default: return "";
  }
}

/* The caller frees the list with XFree, which is free. */
FBConfig* glXGetFBConfigs(Display dpy, int screen, int* count) {
  (void)dpy;
  (void)screen;
  FBConfig* list = malloc(sizeof *list);
  if (list == NULL) {
    *count = 0;
    return NULL;
  }
  list[0] = &the_format;
  *count = 1;
  return list;
}

int glXGetFBConfigAttrib(Display dpy, FBConfig config, int attribute, int* value) {
  (void)dpy;
  if (config != &the_format) return GLX_BAD_ATTRIBUTE;
  switch (attribute) {
    case GLX_RENDER_TYPE: *value = GLX_RGBA_BIT; break;
    case GLX_DRAWABLE_TYPE: *value = GLX_WINDOW_BIT; break;
    case GLX_DOUBLEBUFFER: *value = 0; break;
    case GLX_RED_SIZE:
    case GLX_GREEN_SIZE:
    case GLX_BLUE_SIZE:
    case GLX_ALPHA_SIZE:
    case GLX_STENCIL_SIZE: *value = 8; break;
    case GLX_DEPTH_SIZE: *value = 24; break;
    default: *value = 0; break;
  }
  return 0;
}

/* What a toolkit looks up before it chooses a format; none of it is reached. */
void* glXGetVisualFromFBConfig(Display dpy, FBConfig config) {
  (void)dpy;
  (void)config;
  return NULL;
}
void* glXCreateNewContext(Display dpy, FBConfig config, int render_type, void* share, int direct) {
  (void)dpy;
  (void)config;
  (void)render_type;
  (void)share;
  (void)direct;
  return NULL;
}
void glXDestroyContext(Display dpy, void* context) {
  (void)dpy;
  (void)context;
}
int glXMakeCurrent(Display dpy, Drawable drawable, void* context) {
  (void)dpy;
  (void)drawable;
  (void)context;
  return 0;
}
void glXSwapBuffers(Display dpy, Drawable drawable) {
  (void)dpy;
  (void)drawable;
}
Drawable glXCreateWindow(Display dpy, FBConfig config, unsigned long window, const int* attributes) {
  (void)dpy;
  (void)config;
  (void)window;
  (void)attributes;
  return 0;
}
void glXDestroyWindow(Display dpy, Drawable window) {
  (void)dpy;
  (void)window;
}
void* glXGetProcAddress(const unsigned char* name) {
  (void)name;
  return NULL;
}
void* glXGetProcAddressARB(const unsigned char* name) {
  (void)name;
  return NULL;
}
