#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

// JPEGs written by libjpeg itself, for the fixtures of the tests and the benchmarks alike.
namespace PhotoFixtures {

// Ways of writing a JPEG that cameras and editors use besides the plain one.
struct JpegLayout
{
    bool grey = false;
    bool progressive = false;
    int restartRows = 0;     // a restart marker after every so many rows of blocks
    bool arithmetic = false; // arithmetic coding instead of Huffman's
};

// Written by libjpeg itself, each row of `components` samples from `row(y)`, with the profile
// when there is one.
template <class Row>
QByteArray libjpegWritten(QSize size, J_COLOR_SPACE space, int components, int quality,
                          JpegLayout layout, const QByteArray& icc, Row row)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (layout.progressive)
        jpeg_simple_progression(&info);
    info.restart_in_rows = layout.restartRows;
    info.arith_code = layout.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    for (int y = 0; y < size.height(); ++y) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row(y))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace PhotoFixtures
