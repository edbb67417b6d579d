#include "rendering/JpegImageDecoding.h"

#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <vector>

#include "rendering/ColorProfileConverter.h"

namespace {

// libjpeg reports errors by longjmp, so every call into it sits in a function of its own whose
// frame holds nothing with a destructor.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool damaged = false;
    size_t dataBytes = 0; // the whole file's
};

// Some encoders leave a few dozen bytes between the last of the data and the end marker. More
// than that, and more than a thousandth of the file, is data the decoder could not use: an
// arithmetic decoder that lost its way stops reading the rest of the scan without a word.
constexpr size_t kHarmlessBytesBeforeTheEnd = 64;

bool damagedBySkippedBytes(const jpeg_error_mgr& message, size_t dataBytes)
{
    const auto bytes = size_t(std::max(message.msg_parm.i[0], 0));
    const int marker = message.msg_parm.i[1];
    // A restart marker closes an interval whose data are decoded to the last byte when whole.
    if (marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7)
        return bytes > 0;
    if (marker == JPEG_EOI)
        return bytes > std::max(kHarmlessBytesBeforeTheEnd, dataBytes / 1000);
    return false;
}

void exitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void noteMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level >= 0)
        return;
    ++errors->base.num_warnings;
    switch (errors->base.msg_code) {
    case JWRN_JPEG_EOF:      // the data end early
    case JWRN_HIT_MARKER:    // an entropy segment is cut short
    case JWRN_MUST_RESYNC:   // a marker is lost inside the data
    case JWRN_HUFF_BAD_CODE: // data that do not decode
    case JWRN_ARITH_BAD_CODE:
        errors->damaged = true;
        break;
    case JWRN_EXTRANEOUS_DATA: // data skipped to reach a marker
        if (damagedBySkippedBytes(errors->base, errors->dataBytes))
            errors->damaged = true;
        break;
    default:
        break;
    }
}

void silence(j_common_ptr) {}

// The bytes in memory, handed to libjpeg in small pieces. libjpeg-turbo decodes with an unchecked
// fast path while at least 512 bytes for each block of a unit are buffered, and that path turns
// codes that exist in no table into zeros without a word; with the whole file in its buffer, as
// jpeg_mem_src gives it, damage inside the data would pass for pixels. Pieces smaller than that
// keep every code on the checked path, which reports each one.
struct PiecewiseSource
{
    jpeg_source_mgr base;
    const JOCTET* data = nullptr;
    size_t size = 0;
    size_t offset = 0; // where the next piece starts
};

constexpr size_t kPieceBytes = 256;

void startSource(j_decompress_ptr) {}

boolean nextPiece(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<PiecewiseSource*>(info->src);
    if (source->offset >= source->size) {
        // As jpeg_mem_src does: say so, and end the data with an end marker.
        static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
        WARNMS(info, JWRN_JPEG_EOF);
        source->base.next_input_byte = kEnd;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    const size_t count = std::min(kPieceBytes, source->size - source->offset);
    source->base.next_input_byte = source->data + source->offset;
    source->base.bytes_in_buffer = count;
    source->offset += count;
    return TRUE;
}

void skipBytes(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<PiecewiseSource*>(info->src);
    if (count <= 0)
        return;
    if (size_t(count) <= source->base.bytes_in_buffer) {
        source->base.next_input_byte += count;
        source->base.bytes_in_buffer -= size_t(count);
        return;
    }
    const size_t beyond = size_t(count) - source->base.bytes_in_buffer;
    source->offset += std::min(beyond, source->size - source->offset);
    source->base.bytes_in_buffer = 0; // the next read asks for the piece after the skip
}

void endSource(j_decompress_ptr) {}

bool readHeader(jpeg_decompress_struct* info, ErrorManager* errors, PiecewiseSource* source)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    source->base.init_source = startSource;
    source->base.fill_input_buffer = nextPiece;
    source->base.skip_input_data = skipBytes;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = endSource;
    info->src = &source->base;
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

bool start(jpeg_decompress_struct* info, ErrorManager* errors)
{
    if (setjmp(errors->jump))
        return false;
    return jpeg_start_decompress(info) == TRUE;
}

bool readRows(jpeg_decompress_struct* info, ErrorManager* errors, JSAMPROW* rows,
              ColorProfileConverter::RowConverter* converter)
{
    if (setjmp(errors->jump))
        return false;
    while (info->output_scanline < info->output_height) {
        const JDIMENSION read = jpeg_read_scanlines(info, rows + info->output_scanline,
                                                    info->output_height - info->output_scanline);
        if (read == 0)
            return false;
        // The few rows just written are converted while they are in the cache.
        if (converter)
            converter->rowsReady(int(info->output_scanline));
    }
    jpeg_finish_decompress(info);
    return true;
}

// Destroying never fails, but keep its jump target valid all the same.
void destroy(jpeg_decompress_struct* info, ErrorManager* errors)
{
    if (setjmp(errors->jump))
        return;
    jpeg_destroy_decompress(info);
}

// The smallest of n/8 (n from 1 to 8) that keeps the longer side at least maxSide.
unsigned int scaleNumerator(JDIMENSION width, JDIMENSION height, std::optional<qint64> maxSide)
{
    if (!maxSide)
        return 8;
    const qint64 longer = std::max(width, height);
    const qint64 bound = std::max<qint64>(*maxSide, 1);
    for (unsigned int n = 1; n < 8; ++n) {
        if ((longer * n + 7) / 8 >= bound)
            return n;
    }
    return 8;
}

class Decompressor
{
public:
    Decompressor()
    {
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = exitOnError;
        m_errors.base.emit_message = noteMessage;
        m_errors.base.output_message = silence;
    }
    ~Decompressor()
    {
        if (m_created)
            destroy(&m_info, &m_errors);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    std::optional<JpegImageDecoding::Decoded>
    run(QByteArrayView data, std::optional<qint64> maxSide, const QByteArray& iccProfile)
    {
        m_created = true;
        m_source.data = reinterpret_cast<const JOCTET*>(data.data());
        m_source.size = size_t(data.size());
        m_errors.dataBytes = m_source.size;
        // Data that end inside the headers are damaged as well, not something else.
        if (!readHeader(&m_info, &m_errors, &m_source))
            return failed();
        const bool cmyk =
            m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        const bool grey = m_info.jpeg_color_space == JCS_GRAYSCALE;
        m_info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_EXT_BGRA;
        m_info.scale_num = scaleNumerator(m_info.image_width, m_info.image_height, maxSide);
        m_info.scale_denom = 8;
        m_info.dct_method = JDCT_ISLOW;
        if (!start(&m_info, &m_errors))
            return failed();
        const int width = int(m_info.output_width);
        const int height = int(m_info.output_height);

        QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (image.isNull())
            return std::nullopt;
        std::vector<uchar> inks;
        std::vector<JSAMPROW> rows(static_cast<size_t>(height));
        const qsizetype inkStride = qsizetype(width) * 4;
        if (cmyk) {
            inks.assign(size_t(inkStride) * size_t(height), 0);
            for (int y = 0; y < height; ++y)
                rows[size_t(y)] = inks.data() + qsizetype(y) * inkStride;
        } else {
            for (int y = 0; y < height; ++y)
                rows[size_t(y)] = image.scanLine(y);
        }
        // RGB rows are converted to sRGB as they come out of the decoder.
        std::unique_ptr<ColorProfileConverter::RowConverter> converter;
        if (!cmyk && !grey)
            converter = ColorProfileConverter::RowConverter::start(image, iccProfile);
        if (!readRows(&m_info, &m_errors, rows.data(), converter.get())) {
            // Data that stop decoding part way: the rows never reached are blanked, not left
            // undefined.
            m_errors.damaged = true;
            for (int y = int(m_info.output_scanline); y < height; ++y)
                std::fill_n(rows[size_t(y)], cmyk ? inkStride : image.bytesPerLine(), uchar(0));
        }
        if (cmyk)
            ColorProfileConverter::convertCMYKRows(inks.data(), inkStride, m_info.saw_Adobe_marker,
                                                   iccProfile, image);
        return JpegImageDecoding::Decoded{std::move(image), m_errors.damaged,
                                          cmyk || converter != nullptr};
    }

private:
    std::optional<JpegImageDecoding::Decoded> failed() const
    {
        if (m_errors.damaged)
            return JpegImageDecoding::Decoded{QImage(), true, false};
        return std::nullopt;
    }

    jpeg_decompress_struct m_info{};
    ErrorManager m_errors{};
    PiecewiseSource m_source{};
    bool m_created = false;
};

} // namespace

namespace JpegImageDecoding {

std::optional<Decoded> decode(QByteArrayView data, std::optional<qint64> maxSide,
                              const QByteArray& iccProfile)
{
    Decompressor decompressor;
    return decompressor.run(data, maxSide, iccProfile);
}

} // namespace JpegImageDecoding
