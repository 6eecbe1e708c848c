#pragma once
/* Decoding one JPEG from memory into 24-bit rows as a device-independent
 * bitmap holds them: rows top-down, each pixel
 * blue, green, red, and each row padded to four bytes. C, so that libjpeg's
 * error exit can leave its frames by longjmp: no C++ exception ever crosses
 * them. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    unsigned char* Pixels; /* malloc'ed, Stride * Height bytes; the caller frees it */
    int Width;
    int Height;
    int Stride;
} TVantJpegPixels;

/* 0 on success. Otherwise nothing is left allocated, Out is zeroed and
 * Message holds libjpeg's own text of what was wrong (or "out of memory"). */
int VantJpegDecode(const unsigned char* Data, size_t Size, TVantJpegPixels* Out, char* Message, size_t MessageSize);

#ifdef __cplusplus
}
#endif
