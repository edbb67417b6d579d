#include "rendering/ColorProfileConverter.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <emmintrin.h>
#include <lcms2.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "rendering/Filters.h"
#include "rendering/RenderingLogging.h"

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGB32 pixels are read as B, G, R, A bytes");

namespace {

constexpr int kEncodeSteps = 16384;
constexpr int kProfileCacheCapacity = 16;
// Matrix-shaper profiles are applied by our own table-and-matrix loop, which is several times
// faster than the general transform on 8-bit pictures; everything else goes through Little CMS.
constexpr double kIdentityTolerance = 0.002;

// Little CMS keeps caches inside a profile while a transform is built, so building is serial.
QMutex& buildLock()
{
    static QMutex lock;
    return lock;
}

double srgbEncoded(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// Linear light in kEncodeSteps steps to 8-bit sRGB.
const std::array<quint8, kEncodeSteps>& srgbEncodeTable()
{
    static const auto table = [] {
        std::array<quint8, kEncodeSteps> values{};
        for (int i = 0; i < kEncodeSteps; ++i)
            values[size_t(i)] =
                quint8(std::lround(srgbEncoded(double(i) / (kEncodeSteps - 1)) * 255.0));
        return values;
    }();
    return table;
}

cmsHPROFILE srgbProfile()
{
    static const cmsHPROFILE profile = cmsCreate_sRGBProfile();
    return profile;
}

using Matrix = std::array<double, 9>;

Matrix colorantMatrix(cmsHPROFILE profile)
{
    const auto* red = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag));
    const auto* green = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigGreenColorantTag));
    const auto* blue = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigBlueColorantTag));
    if (!red || !green || !blue)
        return {};
    return {red->X, green->X, blue->X, red->Y, green->Y, blue->Y, red->Z, green->Z, blue->Z};
}

std::optional<Matrix> inverted(const Matrix& m)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (std::abs(det) < 1e-9)
        return std::nullopt;
    const double f = 1.0 / det;
    return Matrix{(m[4] * m[8] - m[5] * m[7]) * f, (m[2] * m[7] - m[1] * m[8]) * f,
                  (m[1] * m[5] - m[2] * m[4]) * f, (m[5] * m[6] - m[3] * m[8]) * f,
                  (m[0] * m[8] - m[2] * m[6]) * f, (m[2] * m[3] - m[0] * m[5]) * f,
                  (m[3] * m[7] - m[4] * m[6]) * f, (m[1] * m[6] - m[0] * m[7]) * f,
                  (m[0] * m[4] - m[1] * m[3]) * f};
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                m[size_t(r * 3 + c)] += a[size_t(r * 3 + k)] * b[size_t(k * 3 + c)];
    return m;
}

// An 8-bit RGB matrix-shaper profile as tables: stored value to linear light per channel, then
// one matrix into linear sRGB.
struct MatrixShaper
{
    std::array<std::array<float, 256>, 3> linear;
    std::array<float, 9> matrix;
};

enum class PixelKind { bgra8, rgba16, cmyk8, cmyk8Inverted };

const char* pixelKindName(PixelKind kind)
{
    switch (kind) {
    case PixelKind::bgra8:
        return "8-bit RGB";
    case PixelKind::rgba16:
        return "16-bit RGB";
    case PixelKind::cmyk8:
    case PixelKind::cmyk8Inverted:
        return "CMYK";
    }
    return "";
}

// Whether the log is to say this of the profile (named by its digest): once in the process,
// even when the profile leaves the cache and comes back.
bool firstTimeSaid(const QByteArray& digest, const QByteArray& what)
{
    static QMutex lock;
    static QSet<QByteArray> said;
    constexpr qsizetype kCapacity = 256;
    const QByteArray key = digest + what;
    QMutexLocker locker(&lock);
    if (said.contains(key))
        return false;
    if (said.size() >= kCapacity)
        said.clear();
    said.insert(key);
    return true;
}

class Profile
{
public:
    // Built with buildLock() held.
    Profile(cmsHPROFILE handle, QByteArray digest)
        : m_handle(handle)
        , m_digest(std::move(digest))
        , m_space(cmsUInt32Number(cmsGetColorSpace(handle)))
    {
        if (m_space == cmsSigRgbData)
            readMatrixShaper();
        if (m_space == cmsSigGrayData)
            m_greyTable = greyTable();
    }
    ~Profile()
    {
        for (const auto& [kind, transform] : m_transforms)
            cmsDeleteTransform(transform); // never null: failures are kept in m_unjoinable
        cmsCloseProfile(m_handle);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The header's signature as stored: a file may hold any 32-bit value there, which the
    // enumeration of known spaces cannot.
    cmsUInt32Number space() const { return m_space; }

    // Says once for each kind of picture that the profile describes other colours than the
    // pictures', which are then read as untagged.
    void warnMismatch(EmbeddedColorProfile::PictureColours colours) const
    {
        if (!firstTimeSaid(m_digest, QByteArray("other colours than ") + picturesName(colours)))
            return;
        QMutexLocker locker(&buildLock()); // reading the description reads the profile
        const bool inks = colours == EmbeddedColorProfile::PictureColours::cmyk;
        qCWarning(lcRendering).noquote()
            << "Colour profile" << description() << "describes" << spaceName()
            << "colours, not those of the" << picturesName(colours)
            << "pictures it came with; they are read as" << (inks ? "untagged CMYK" : "sRGB");
    }
    bool isSRGB() const { return m_isSRGB; }
    const std::optional<MatrixShaper>& matrixShaper() const { return m_matrixShaper; }
    // Each grey level as 16-bit sRGB, R G B.
    const std::vector<quint16>& greyLevels() const { return m_greyTable; }

    // Null when Little CMS cannot join the profile to sRGB for these pixels.
    cmsHTRANSFORM transform(PixelKind kind)
    {
        QMutexLocker locker(&buildLock());
        if (const auto found = m_transforms.find(kind); found != m_transforms.end())
            return found->second;
        if (m_unjoinable.count(kind))
            return nullptr;
        cmsUInt32Number input = TYPE_BGRA_8;
        cmsUInt32Number output = TYPE_BGRA_8;
        cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION;
        switch (kind) {
        case PixelKind::bgra8:
            flags |= cmsFLAGS_COPY_ALPHA;
            break;
        case PixelKind::rgba16:
            // The optimised 16-bit transform is a coarse table that misses by several levels in
            // the dark saturated colours; deep pictures are rare enough to take the exact road.
            input = output = TYPE_RGBA_16;
            flags |= cmsFLAGS_COPY_ALPHA | cmsFLAGS_NOOPTIMIZE;
            break;
        case PixelKind::cmyk8:
            input = TYPE_CMYK_8;
            break;
        case PixelKind::cmyk8Inverted:
            input = TYPE_CMYK_8_REV;
            break;
        }
        cmsHTRANSFORM transform =
            cmsCreateTransform(m_handle, input, srgbProfile(), output, INTENT_PERCEPTUAL, flags);
        if (!transform) {
            // Remembered, so the pictures show as stored without another try.
            m_unjoinable.insert(kind);
            warnUnconvertible(pixelKindName(kind),
                              kind == PixelKind::cmyk8 || kind == PixelKind::cmyk8Inverted);
            return nullptr;
        }
        m_transforms.emplace(kind, transform);
        return transform;
    }

private:
    // The profile's own name for the log, quoted and cut short: it comes from the file.
    QString description() const
    {
        char text[128] = {};
        cmsGetProfileInfoASCII(m_handle, cmsInfoDescription, "en", "US", text, sizeof(text));
        QString name = QString::fromLatin1(text).left(64);
        for (QChar& c : name)
            if (!c.isPrint())
                c = u'?';
        return u'"' + name + u'"';
    }

    QString spaceName() const
    {
        switch (m_space) {
        case cmsSigGrayData:
            return QStringLiteral("grey");
        case cmsSigRgbData:
            return QStringLiteral("RGB");
        case cmsSigCmykData:
            return QStringLiteral("CMYK");
        default:
            break;
        }
        // The signature's four characters (such as "Lab "), or its number when they are not
        // all printable.
        QString name;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char c = char((m_space >> shift) & 0xFF);
            if (c < 0x20 || c > 0x7E)
                return QStringLiteral("0x%1").arg(m_space, 8, 16, QLatin1Char('0'));
            name.append(QLatin1Char(c));
        }
        return u'"' + name.trimmed() + u'"';
    }

    static const char* picturesName(EmbeddedColorProfile::PictureColours colours)
    {
        switch (colours) {
        case EmbeddedColorProfile::PictureColours::grey:
            return "grey";
        case EmbeddedColorProfile::PictureColours::rgb:
            return "RGB";
        case EmbeddedColorProfile::PictureColours::cmyk:
            return "CMYK";
        }
        return "";
    }

    // Says once that the profile's pictures of one kind are shown as stored, or for inks, as
    // untagged inks are (both orders of inks are CMYK pictures).
    void warnUnconvertible(const char* pictures, bool inks = false) const
    {
        if (!firstTimeSaid(m_digest, QByteArray("no way to sRGB for ") + pictures))
            return;
        qCWarning(lcRendering).noquote()
            << "Colour profile" << description() << "cannot be converted to sRGB for" << pictures
            << "pictures (its tags are missing or damaged); they are"
            << (inks ? "read as untagged CMYK" : "shown unconverted");
    }

    void readMatrixShaper()
    {
        // A profile with tables next to its matrix is read through its tables, as the CMM does.
        if (!cmsIsMatrixShaper(m_handle) || cmsIsTag(m_handle, cmsSigAToB0Tag) ||
            cmsIsTag(m_handle, cmsSigAToB1Tag) || cmsIsTag(m_handle, cmsSigAToB2Tag))
            return;
        const cmsTagSignature curveTags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
        MatrixShaper shaper{};
        bool srgbCurves = true;
        for (int channel = 0; channel < 3; ++channel) {
            const auto* curve =
                static_cast<const cmsToneCurve*>(cmsReadTag(m_handle, curveTags[channel]));
            if (!curve)
                return;
            for (int v = 0; v < 256; ++v) {
                const float linear = cmsEvalToneCurveFloat(curve, float(v) / 255.0f);
                shaper.linear[size_t(channel)][size_t(v)] = std::clamp(linear, 0.0f, 1.0f);
                if (std::abs(srgbEncoded(std::clamp(double(linear), 0.0, 1.0)) * 255.0 - v) > 0.5)
                    srgbCurves = false;
            }
        }
        const std::optional<Matrix> toSRGB = inverted(colorantMatrix(srgbProfile()));
        if (!toSRGB)
            return;
        const Matrix matrix = product(*toSRGB, colorantMatrix(m_handle));
        bool identity = true;
        for (int i = 0; i < 9; ++i) {
            shaper.matrix[size_t(i)] = float(matrix[size_t(i)]);
            const double expected = i % 4 == 0 ? 1.0 : 0.0;
            if (std::abs(matrix[size_t(i)] - expected) > kIdentityTolerance)
                identity = false;
        }
        m_isSRGB = identity && srgbCurves;
        m_matrixShaper = shaper;
    }

    std::vector<quint16> greyTable()
    {
        cmsHTRANSFORM transform =
            cmsCreateTransform(m_handle, TYPE_GRAY_16, srgbProfile(), TYPE_RGB_16,
                               INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        if (!transform) {
            warnUnconvertible("grey");
            return {};
        }
        std::vector<quint16> levels(65536);
        for (int i = 0; i < 65536; ++i)
            levels[size_t(i)] = quint16(i);
        std::vector<quint16> table(size_t(65536) * 3);
        cmsDoTransform(transform, levels.data(), table.data(), 65536);
        cmsDeleteTransform(transform);
        return table;
    }

    cmsHPROFILE m_handle;
    QByteArray m_digest;
    cmsUInt32Number m_space;
    bool m_isSRGB = false;
    std::optional<MatrixShaper> m_matrixShaper;
    std::vector<quint16> m_greyTable;
    std::map<PixelKind, cmsHTRANSFORM> m_transforms;
    std::set<PixelKind> m_unjoinable;
};

// Photos of one camera or phone share their profile, so a handful of profiles cover a project.
std::shared_ptr<Profile> profileFor(const QByteArray& icc)
{
    static QMutex lock;
    static QHash<QByteArray, std::shared_ptr<Profile>> cache;
    {
        QMutexLocker locker(&lock);
        if (const auto found = cache.constFind(icc); found != cache.cend())
            return *found;
    }
    std::shared_ptr<Profile> profile;
    {
        QMutexLocker locker(&buildLock());
        if (cmsHPROFILE handle =
                cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())))
            profile = std::make_shared<Profile>(
                handle, QCryptographicHash::hash(icc, QCryptographicHash::Sha1));
    }
    if (!profile)
        return nullptr;
    QMutexLocker locker(&lock);
    if (cache.size() >= kProfileCacheCapacity)
        cache.clear();
    cache.insert(icc, profile);
    return profile;
}

void forEachBand(int height, const std::function<void(int y)>& row)
{
    Filters::parallelFor(height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            row(y);
    });
}

// The matrix folded into the tables: for each stored value of each channel, its share of the
// linear sRGB red, green and blue in kEncodeSteps steps, so a pixel is three table rows added
// up (one 16-byte load each) and no multiplication.
struct alignas(16) ChannelShare
{
    qint32 rgb[4];
};

struct FixedMatrixShaper
{
    std::array<std::array<ChannelShare, 256>, 3> shares;
};

FixedMatrixShaper fixedPoint(const MatrixShaper& shaper)
{
    FixedMatrixShaper fixed{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t v = 0; v < 256; ++v)
            for (size_t k = 0; k < 3; ++k)
                fixed.shares[c][v].rgb[k] = qint32(std::lround(
                    double(shaper.matrix[k * 3 + c]) * shaper.linear[c][v] * (kEncodeSteps - 1)));
    return fixed;
}

void convertMatrixShaperRows(const FixedMatrixShaper& fixed, uchar* bits, qsizetype bytesPerLine,
                             int width, int firstRow, int endRow)
{
    const quint8* encode = srgbEncodeTable().data();
    const ChannelShare* __restrict red = fixed.shares[0].data();
    const ChannelShare* __restrict green = fixed.shares[1].data();
    const ChannelShare* __restrict blue = fixed.shares[2].data();
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(kEncodeSteps - 1);
    for (int y = firstRow; y < endRow; ++y) {
        auto* __restrict line = reinterpret_cast<quint32*>(bits + qsizetype(y) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = line[x];
            const __m128i sum = _mm_add_epi32(
                _mm_add_epi32(
                    _mm_load_si128(reinterpret_cast<const __m128i*>(&red[(pixel >> 16) & 0xFF])),
                    _mm_load_si128(reinterpret_cast<const __m128i*>(&green[(pixel >> 8) & 0xFF]))),
                _mm_load_si128(reinterpret_cast<const __m128i*>(&blue[pixel & 0xFF])));
            const __m128i clamped =
                _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(sum, sum), zero), top);
            line[x] = (pixel & 0xFF000000u) |
                      (quint32(encode[_mm_extract_epi16(clamped, 0)]) << 16) |
                      (quint32(encode[_mm_extract_epi16(clamped, 1)]) << 8) |
                      quint32(encode[_mm_extract_epi16(clamped, 2)]);
        }
    }
}

void applyMatrixShaper(const MatrixShaper& shaper, QImage& image)
{
    const FixedMatrixShaper fixed = fixedPoint(shaper);
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int width = image.width();
    Filters::parallelFor(image.height(), [&](int begin, int end) {
        convertMatrixShaperRows(fixed, bits, bytesPerLine, width, begin, end);
    });
}

void applyTransform(cmsHTRANSFORM transform, QImage& image)
{
    // Detached here, once: a picture the caller still shares would otherwise be detached by
    // every band's scanLine() at the same time, each freeing the copy the others read.
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int width = image.width();
    forEachBand(image.height(), [&](int y) {
        uchar* line = bits + qsizetype(y) * bytesPerLine;
        cmsDoTransform(transform, line, line, cmsUInt32Number(width));
    });
}

// The picture in one of the formats greyToSRGB reads. Qt hands 1-, 2- and 4-bit grey and
// palette pictures over as Mono or Indexed8 (one byte or less a pixel), and premultiplied
// pixels would darken the grey under their alpha.
QImage greyReadable(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
        return image;
    default:
        break;
    }
    const bool alpha = image.hasAlphaChannel();
    if (image.depth() > 32)
        return image.convertToFormat(alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    if (alpha)
        return image.convertToFormat(QImage::Format_ARGB32);
    return image.convertToFormat(image.isGrayscale() ? QImage::Format_Grayscale8
                                                     : QImage::Format_RGB32);
}

// Grey pixels (or the green of RGB ones, which a grey profile can only mean as grey) to sRGB.
QImage greyToSRGB(const Profile& profile, const QImage& picture)
{
    const std::vector<quint16>& table = profile.greyLevels();
    const QImage image = greyReadable(picture);
    if (image.isNull())
        return picture;
    const bool deep = image.format() == QImage::Format_Grayscale16 || image.depth() == 64;
    QImage result(image.size(), deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (result.isNull())
        return picture;
    const int width = image.width();
    uchar* const resultBits = result.bits();
    const qsizetype resultBytesPerLine = result.bytesPerLine();
    forEachBand(image.height(), [&](int y) {
        const uchar* in = image.constScanLine(y);
        uchar* const outLine = resultBits + qsizetype(y) * resultBytesPerLine;
        for (int x = 0; x < width; ++x) {
            quint16 grey = 0;
            quint16 alpha = 0xFFFF;
            switch (image.format()) {
            case QImage::Format_RGB32:
            case QImage::Format_ARGB32:
                grey = quint16(in[x * 4 + 1] * 257);
                alpha = quint16(in[x * 4 + 3] * 257);
                break;
            case QImage::Format_Grayscale8:
                grey = quint16(in[x] * 257);
                break;
            case QImage::Format_Grayscale16:
                grey = reinterpret_cast<const quint16*>(in)[x];
                break;
            case QImage::Format_RGBA64:
            case QImage::Format_RGBX64:
                grey = reinterpret_cast<const quint16*>(in)[x * 4 + 1];
                alpha = reinterpret_cast<const quint16*>(in)[x * 4 + 3];
                break;
            default:
                Q_UNREACHABLE();
            }
            const quint16* rgb = &table[size_t(grey) * 3];
            if (deep) {
                quint16* out = reinterpret_cast<quint16*>(outLine) + x * 4;
                out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2], out[3] = alpha;
            } else {
                uchar* out = outLine + x * 4;
                out[2] = uchar((rgb[0] + 128) / 257), out[1] = uchar((rgb[1] + 128) / 257);
                out[0] = uchar((rgb[2] + 128) / 257), out[3] = uchar((alpha + 128) / 257);
            }
        }
    });
    return result;
}

} // namespace

namespace ColorProfileConverter {

QByteArray profileForPicture(const QByteArray& iccProfile,
                             std::optional<EmbeddedColorProfile::PictureColours> colours)
{
    if (iccProfile.isEmpty() || !colours)
        return iccProfile;
    const std::shared_ptr<Profile> profile = profileFor(iccProfile);
    if (!profile)
        return {};
    const cmsUInt32Number expected = [&] {
        switch (*colours) {
        case EmbeddedColorProfile::PictureColours::grey:
            return cmsUInt32Number(cmsSigGrayData);
        case EmbeddedColorProfile::PictureColours::rgb:
            return cmsUInt32Number(cmsSigRgbData);
        case EmbeddedColorProfile::PictureColours::cmyk:
            return cmsUInt32Number(cmsSigCmykData);
        }
        return cmsUInt32Number(0);
    }();
    if (profile->space() == expected)
        return iccProfile;
    profile->warnMismatch(*colours);
    return {};
}

bool convertsCMYK(const QByteArray& iccProfile)
{
    const std::shared_ptr<Profile> profile =
        iccProfile.isEmpty() ? nullptr : profileFor(iccProfile);
    return profile && profile->space() == cmsSigCmykData &&
           profile->transform(PixelKind::cmyk8) != nullptr;
}

QImage convertedToSRGB(QImage image, const QByteArray& iccProfile)
{
    if (image.isNull() || iccProfile.isEmpty())
        return image;
    const std::shared_ptr<Profile> profile = profileFor(iccProfile);
    if (!profile)
        return image;
    if (profile->space() == cmsSigGrayData) {
        if (profile->greyLevels().empty())
            return image;
        return greyToSRGB(*profile, image);
    }
    if (profile->space() != cmsSigRgbData || profile->isSRGB())
        return image;

    const bool deep = image.depth() == 64 || image.format() == QImage::Format_Grayscale16;
    if (deep) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
        if (cmsHTRANSFORM transform = profile->transform(PixelKind::rgba16))
            applyTransform(transform, image);
        return image;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (const auto& shaper = profile->matrixShaper())
        applyMatrixShaper(*shaper, image);
    else if (cmsHTRANSFORM transform = profile->transform(PixelKind::bgra8))
        applyTransform(transform, image);
    return image;
}

struct RowConverter::State
{
    std::shared_ptr<Profile> profile;
    std::optional<FixedMatrixShaper> fixed;
    cmsHTRANSFORM transform = nullptr;
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int done = 0; // rows converted
};

std::unique_ptr<RowConverter> RowConverter::start(QImage& image, const QByteArray& iccProfile)
{
    if (image.isNull() || iccProfile.isEmpty() ||
        (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32))
        return nullptr;
    std::shared_ptr<Profile> profile = profileFor(iccProfile);
    if (!profile || profile->space() != cmsSigRgbData || profile->isSRGB())
        return nullptr;
    auto state = std::make_unique<State>();
    if (const auto& shaper = profile->matrixShaper())
        state->fixed = fixedPoint(*shaper);
    else if (!(state->transform = profile->transform(PixelKind::bgra8)))
        return nullptr;
    state->profile = std::move(profile);
    state->bits = image.bits();
    state->bytesPerLine = image.bytesPerLine();
    state->width = image.width();
    state->height = image.height();
    return std::unique_ptr<RowConverter>(new RowConverter(std::move(state)));
}

RowConverter::RowConverter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{}

RowConverter::~RowConverter() = default;

void RowConverter::rowsReady(int end)
{
    State& state = *m_state;
    end = std::min(end, state.height);
    if (end <= state.done)
        return;
    if (state.fixed) {
        convertMatrixShaperRows(*state.fixed, state.bits, state.bytesPerLine, state.width,
                                state.done, end);
    } else {
        for (int y = state.done; y < end; ++y) {
            uchar* line = state.bits + qsizetype(y) * state.bytesPerLine;
            cmsDoTransform(state.transform, line, line, cmsUInt32Number(state.width));
        }
    }
    state.done = end;
}

void convertCMYKRows(const uchar* cmyk, qsizetype bytesPerLine, bool inverted,
                     const QByteArray& iccProfile, QImage& destination)
{
    // The rows are written as 4-byte pixels.
    if (destination.depth() != 32)
        destination.convertTo(QImage::Format_RGB32);
    const int width = destination.width();
    const std::shared_ptr<Profile> profile =
        iccProfile.isEmpty() ? nullptr : profileFor(iccProfile);
    cmsHTRANSFORM transform = nullptr;
    if (profile && profile->space() == cmsSigCmykData)
        transform = profile->transform(inverted ? PixelKind::cmyk8Inverted : PixelKind::cmyk8);
    // Detached once, before the bands run (see applyTransform).
    uchar* const bits = destination.bits();
    const qsizetype destinationBytesPerLine = destination.bytesPerLine();
    forEachBand(destination.height(), [&](int y) {
        const uchar* in = cmyk + qsizetype(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * destinationBytesPerLine);
        if (transform) {
            cmsDoTransform(transform, in, out, cmsUInt32Number(width));
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
            return;
        }
        // Untagged CMYK keeps the reading it always had: the stored values as Adobe writes
        // them (255 is no ink), multiplied by the black.
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = qRgb(in[3] * in[0] / 255, in[3] * in[1] / 255, in[3] * in[2] / 255);
    });
}

} // namespace ColorProfileConverter
