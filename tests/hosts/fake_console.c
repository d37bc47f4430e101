/* A Linux virtual console for tests, preloaded into a program: /dev/tty
 * opens as a console whose font lives in memory. Every font the program sets
 * is written to the file named by GLYPHRA_FAKE_CONSOLE (a line "W H COUNT",
 * then the glyph data as the kernel lays it out), so a test can see the font
 * the console is left with. The console starts with a font of its own: 256
 * glyphs, 8 x 16, byte i of the data = i * 7 + 1. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

enum { kGlyphStride = 32,
       kMaxData = 512 * 32 * 4 };

static int consoleFd = -1;
static unsigned fontWidth = 8, fontHeight = 16, fontCount = 256;
static unsigned char font[kMaxData];
static int fontMade = 0;

static void MakeFont(void) {
  if (fontMade) return;
  for (unsigned i = 0; i < 256 * kGlyphStride; ++i) font[i] = (unsigned char)(i * 7 + 1);
  fontMade = 1;
}

static size_t FontBytes(unsigned width, unsigned count) { return (size_t)((width + 7) / 8) * kGlyphStride * count; }

/* Written with system calls only: a signal handler may set the font. */
static void Record(void) {
  const char* path = getenv("GLYPHRA_FAKE_CONSOLE");
  if (path == NULL) return;
  char tmp[4096];
  snprintf(tmp, sizeof tmp, "%s.tmp", path);
  int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char head[64];
  int n = snprintf(head, sizeof head, "%u %u %u\n", fontWidth, fontHeight, fontCount);
  ssize_t ignored = write(fd, head, (size_t)n);
  ignored = write(fd, font, FontBytes(fontWidth, fontCount));
  (void)ignored;
  close(fd);
  rename(tmp, path);
}

static int Open(const char* path, int flags, mode_t mode, int (*real)(const char*, int, ...)) {
  if (strcmp(path, "/dev/tty") == 0) {
    /* The console's output goes to a plain file beside the recorded font, in
     * the test's own folder, never to a device of the machine. */
    const char* state = getenv("GLYPHRA_FAKE_CONSOLE");
    char screen[4096];
    if (state == NULL || snprintf(screen, sizeof screen, "%s.tty", state) >= (int)sizeof screen) {
      errno = ENOENT;
      return -1;
    }
    MakeFont();
    consoleFd = real(screen, O_RDWR | O_CREAT | O_TRUNC | (flags & O_CLOEXEC), 0600);
    return consoleFd;
  }
  return real(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...) = NULL;
  if (real == NULL) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(args, unsigned) : 0;
  va_end(args);
  return Open(path, flags, mode, real);
}

int open64(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...) = NULL;
  if (real == NULL) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(args, unsigned) : 0;
  va_end(args);
  return Open(path, flags, mode, real);
}

static int FontOp(struct console_font_op* op) {
  if (op->op == KD_FONT_OP_GET) {
    if (op->width < fontWidth || op->height < fontHeight || op->charcount < fontCount) {
      errno = ENOSPC;
      return -1;
    }
    op->width = fontWidth;
    op->height = fontHeight;
    op->charcount = fontCount;
    if (op->data != NULL) memcpy(op->data, font, FontBytes(fontWidth, fontCount));
    return 0;
  }
  if (op->op == KD_FONT_OP_SET) {
    if (op->width < 1 || op->width > 32 || op->height < 1 || op->height > 32 || op->charcount > 512 ||
        op->data == NULL) {
      errno = EINVAL;
      return -1;
    }
    fontWidth = op->width;
    fontHeight = op->height;
    fontCount = op->charcount;
    memcpy(font, op->data, FontBytes(fontWidth, fontCount));
    Record();
    return 0;
  }
  errno = ENOSYS;
  return -1;
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  if (fd == consoleFd && consoleFd >= 0) {
    switch (request) {
      case KDGKBTYPE:
        *(char*)arg = KB_101;
        return 0;
      case KDFONTOP:
        return FontOp((struct console_font_op*)arg);
      case GIO_UNIMAP: {
        struct unimapdesc* desc = (struct unimapdesc*)arg;
        if (desc->entry_ct < 1 || desc->entries == NULL) {
          desc->entry_ct = 1;
          errno = ENOMEM;
          return -1;
        }
        desc->entry_ct = 1;
        desc->entries[0].unicode = 0x41;
        desc->entries[0].fontpos = 65;
        return 0;
      }
      case PIO_UNIMAPCLR:
      case PIO_UNIMAP:
        return 0;
      default:
        errno = ENOTTY;
        return -1;
    }
  }
  static int (*real)(int, unsigned long, ...) = NULL;
  if (real == NULL) real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
  return real(fd, request, arg);
}
