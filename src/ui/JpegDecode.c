#include "JpegDecode.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* libjpeg's default error exit ends the process: this one jumps back to
 * VantJpegDecode with the message, which cleans up and returns. */
typedef struct {
    struct jpeg_error_mgr Base;
    jmp_buf Escape;
    char* Message;
    size_t MessageSize;
} TErrorManager;

static void ErrorExit(j_common_ptr Info)
{
    TErrorManager* Errors = (TErrorManager*)Info->err;
    char Text[JMSG_LENGTH_MAX];
    Errors->Base.format_message(Info, Text);
    snprintf(Errors->Message, Errors->MessageSize, "%s", Text);
    longjmp(Errors->Escape, 1);
}

/* Warnings (a truncated but readable file, say) are taken as errors: a
 * picture either decodes cleanly or not at all. */
static void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level < 0) ErrorExit(Info);
}

int VantJpegDecode(const unsigned char* Data, size_t Size, TVantJpegPixels* Out, char* Message, size_t MessageSize)
{
    struct jpeg_decompress_struct Info;
    TErrorManager Errors;
    /* volatile: read after longjmp */
    unsigned char* volatile Pixels = NULL;

    memset(Out, 0, sizeof *Out);
    if (MessageSize > 0) Message[0] = '\0';
    Info.err = jpeg_std_error(&Errors.Base);
    Errors.Base.error_exit = ErrorExit;
    Errors.Base.emit_message = EmitMessage;
    Errors.Message = Message;
    Errors.MessageSize = MessageSize;
    if (setjmp(Errors.Escape)) {
        jpeg_destroy_decompress(&Info);
        free(Pixels);
        return 1;
    }
    jpeg_create_decompress(&Info);
    if (Size > (size_t)(unsigned long)-1) { /* more than libjpeg's length can say */
        snprintf(Message, MessageSize, "%s", "JPEG data too large");
        jpeg_destroy_decompress(&Info);
        return 1;
    }
    jpeg_mem_src(&Info, Data, (unsigned long)Size);
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&Info);

    {
        const size_t Stride = ((size_t)Info.output_width * 3 + 3) & ~(size_t)3;
        /* calloc: the row padding is defined too */
        Pixels = (unsigned char*)calloc(Info.output_height, Stride);
        if (!Pixels) {
            snprintf(Message, MessageSize, "%s", "out of memory");
            jpeg_destroy_decompress(&Info);
            return 1;
        }
        while (Info.output_scanline < Info.output_height) {
            JSAMPROW Row = Pixels + Stride * Info.output_scanline;
            jpeg_read_scanlines(&Info, &Row, 1);
        }
        jpeg_finish_decompress(&Info);
        Out->Pixels = Pixels;
        Out->Width = (int)Info.output_width;
        Out->Height = (int)Info.output_height;
        Out->Stride = (int)Stride;
        jpeg_destroy_decompress(&Info);
    }
    return 0;
}
