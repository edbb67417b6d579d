/*
 * Keeps one list of FFmpeg function names and expands it into a table of pointers, which the
 * loader fills from the same list. load(), loadError() and api() all read one process-wide result,
 * so whichever is called first does the loading, and a failure is not tried again. A caller checks
 * load() before it uses api(), because after a failure every pointer in the table is null. The
 * FFmpeg headers supply the types, constants and declarations; a call made directly instead of
 * through the table would need the program linked against the libraries.
 */
#pragma once

// FFmpeg, and the hundred libraries it pulls in, is loaded on the first export that needs it
// rather than with the application, so starting the application does not wait for it. The
// export sources call FFmpeg only through this table. Included by them only.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QString>

// The single place where a function is added: F is applied to each name, once to declare its
// pointer in Library and once to look up its symbol while loading. A new name must be declared by
// one of the headers above and exported by avutil, swresample, avcodec or avformat, the four
// libraries that are opened. One name that cannot be found makes the whole load fail, so an entry
// is a requirement on the installed libraries. Macros and static inline helpers have no symbol to
// find and cannot be listed.
#define BRELVO_FFMPEG_FUNCTIONS(F)                                                                 \
    F(av_buffer_create)                                                                            \
    F(av_channel_layout_copy)                                                                      \
    F(av_channel_layout_default)                                                                   \
    F(av_dict_free)                                                                                \
    F(av_dict_set)                                                                                 \
    F(av_find_best_stream)                                                                         \
    F(av_find_input_format)                                                                        \
    F(av_frame_alloc)                                                                              \
    F(av_frame_free)                                                                               \
    F(av_frame_get_buffer)                                                                         \
    F(av_frame_unref)                                                                              \
    F(av_interleaved_write_frame)                                                                  \
    F(av_log_format_line2)                                                                         \
    F(av_log_set_callback)                                                                         \
    F(av_opt_set)                                                                                  \
    F(av_opt_set_int)                                                                              \
    F(av_packet_alloc)                                                                             \
    F(av_packet_free)                                                                              \
    F(av_packet_rescale_ts)                                                                        \
    F(av_packet_unref)                                                                             \
    F(av_read_frame)                                                                               \
    F(av_strerror)                                                                                 \
    F(av_write_trailer)                                                                            \
    F(avcodec_alloc_context3)                                                                      \
    F(avcodec_find_decoder)                                                                        \
    F(avcodec_find_encoder_by_name)                                                                \
    F(avcodec_free_context)                                                                        \
    F(avcodec_open2)                                                                               \
    F(avcodec_parameters_copy)                                                                     \
    F(avcodec_parameters_from_context)                                                             \
    F(avcodec_parameters_to_context)                                                               \
    F(avcodec_receive_frame)                                                                       \
    F(avcodec_receive_packet)                                                                      \
    F(avcodec_send_frame)                                                                          \
    F(avcodec_send_packet)                                                                         \
    F(avformat_alloc_output_context2)                                                              \
    F(avformat_close_input)                                                                        \
    F(avformat_find_stream_info)                                                                   \
    F(avformat_free_context)                                                                       \
    F(avformat_new_stream)                                                                         \
    F(avformat_open_input)                                                                         \
    F(avformat_write_header)                                                                       \
    F(avio_closep)                                                                                 \
    F(avio_open)                                                                                   \
    F(swr_alloc_set_opts2)                                                                         \
    F(swr_convert)                                                                                 \
    F(swr_free)                                                                                    \
    F(swr_get_out_samples)                                                                         \
    F(swr_init)                                                                                    \
    F(swr_set_matrix)

namespace FFmpeg {

// Either complete or entirely null: when one lookup fails, the loader resets the whole table, so
// no caller meets a half-filled one. Callers get it as const and need no lock, since it does not
// change once loading has finished.
struct Library
{
// Takes the pointer's type from the header's own declaration, so for av_frame_alloc the member is
// a pointer to a function that returns AVFrame* and takes nothing. The leading :: names the global
// function rather than the member of the same name, and decltype does not evaluate it, so no link
// dependency arises.
#define BRELVO_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    // The list puts nothing between its entries, so each expansion has to bring its own semicolon.
    BRELVO_FFMPEG_FUNCTIONS(BRELVO_FFMPEG_POINTER)
#undef BRELVO_FFMPEG_POINTER
};

// Loads the libraries the first time, from any thread; false when one of them or one of the
// functions is missing, and then for good.
bool load();
// Why load() failed, for the export's error.
QString loadError();
// The functions; only once load() has succeeded.
const Library& api();

} // namespace FFmpeg
