/*
 * Exercises the checks that media must pass before it is accepted, from raw bytes, a declared type
 * and an optional fallback URL to a result with type, extension, size and warnings. The tests pin
 * the preset limits, the order in which checks fail, the exact boundaries and the error texts.
 * Remote addresses are judged by scheme, and local files are loaded from a temporary folder
 * holding links, a pipe and a folder. Small generated images serve as shared read-only input.
 */
#include "model/MediaIntakePolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/model/ImageFixtures.h"

using namespace ImageFixtures;
using Reason = MediaIntakeError::Reason;

namespace {

const QByteArray kPng = png(20, 10);
const QByteArray kJpeg = jpeg(30, 40);
const QByteArray kGif = gif(8, 8, 8, 8);

QUrl url(const char* text)
{
    return QUrl(QString::fromUtf8(text));
}

// The policy is taken by value, so a preset passed in keeps its own limit.
MediaIntakePolicy withMaxBytes(MediaIntakePolicy policy, qint64 maxBytes)
{
    policy.maxBytes = maxBytes;
    return policy;
}

// With no pixel limit and both requirements off, bytes without a known signature can pass on their
// declared type alone. The mixed-case entries match only because make() normalizes them.
MediaIntakePolicy lenientCustom()
{
    return MediaIntakePolicy::make(1000, std::nullopt, {"Image/X-Custom", "image/png"}, {"HTTPS"},
                                   false, false);
}

} // namespace

TEST(MediaIntakePolicy, PresetsHoldTheirLimitsTypesAndSchemes)
{
    const QSet<QString> still{"image/jpeg", "image/png", "image/webp", "image/tiff"};
    // The explicit copy is needed because << inserts into its left operand, and still is const.
    const QSet<QString> images = QSet<QString>(still) << "image/gif";
    struct Case
    {
        MediaIntakePolicy policy;
        qint64 maxBytes;
        qint64 maxPixels;
        QSet<QString> types;
        QSet<QString> schemes;
    };
    // The byte limits are 25, 50, 12 and 50 MiB. GIF is missing only from the still preset, and
    // plain http is allowed only for project assets.
    const Case cases[] = {
        {MediaIntakePolicy::stillImage(), 26214400, 48000000, still, {"https"}},
        {MediaIntakePolicy::animatedImage(), 52428800, 64000000, images, {"https"}},
        {MediaIntakePolicy::animatedPreview(), 12582912, 24000000, images, {"https"}},
        {MediaIntakePolicy::projectAsset(), 52428800, 64000000, images, {"https", "http"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPixels);
        EXPECT_EQ(c.policy.maxBytes, c.maxBytes);
        EXPECT_EQ(c.policy.maxPixels, c.maxPixels);
        EXPECT_EQ(c.policy.allowedMIMETypes, c.types);
        EXPECT_EQ(c.policy.allowedURLSchemes, c.schemes);
        EXPECT_TRUE(c.policy.requireDetectedSignature);
        EXPECT_TRUE(c.policy.requireImageMetadata);
    }

    // Case, outer spaces and parameters are dropped before the set is built, so the two PNG
    // spellings collapse into one entry and three inputs give two types.
    const MediaIntakePolicy made =
        MediaIntakePolicy::make(1, std::nullopt, {"IMAGE/PNG", " image/png; q=1", "image/gif"},
                                {"HTTPS", "https"}, false, false);
    EXPECT_EQ(made.allowedMIMETypes, (QSet<QString>{"image/png", "image/gif"}));
    EXPECT_EQ(made.allowedURLSchemes, QSet<QString>{"https"});
}

TEST(MediaIntakePolicy, FirstFailingStepDecides)
{
    // Several rows break more than one rule at once, and the expected error shows which check runs
    // first. Reordering the checks in validate() would change these results.
    struct Case
    {
        const char* name;
        MediaIntakePolicy policy;
        QByteArray data;
        // No value means nothing was declared. A declared text that normalizes to empty is
        // different: " ;image/png" passes the check for allowed types and then fails as a mismatch
        // between "" and image/png.
        std::optional<QString> declared;
        // The fallback can supply the type named in an unsupported-type error, as in the
        // undeclared GIF with a .gif address. It does not fill in for a missing signature, where
        // the error stays without a type.
        std::optional<QUrl> fallback;
        MediaIntakeError expected;
    };
    // The still policy rejects GIF by type, so its GIF rows reach that check even when the bytes
    // are a valid image.
    const MediaIntakePolicy still = MediaIntakePolicy::stillImage();
    const MediaIntakePolicy asset = MediaIntakePolicy::projectAsset();
    // The order shown is empty data, byte limit, declared type, signature, mismatch, detected
    // type, metadata and pixel limit. For example, a PNG of 100000 by 100000 declared as GIF
    // exceeds the pixel limit but reports the mismatch. Cutting the PNG to 20 bytes keeps the
    // signature and the width but loses the height, so its metadata is unavailable. The largest
    // TIFF multiplies to almost 2^64, which does not fit qint64, so the count stops at the qint64
    // maximum.
    const Case cases[] = {
        {"empty before size, even with a zero limit",
         withMaxBytes(asset, 0),
         {},
         "text/html",
         {},
         MediaIntakeError::emptyData()},
        {"size before declared type",
         withMaxBytes(asset, 10),
         "0123456789A",
         "text/html",
         {},
         MediaIntakeError::payloadTooLarge(11, 10)},
        {"declared type before the bytes",
         asset,
         kPng,
         "image/jpg",
         {},
         MediaIntakeError::unsupportedMIMEType("image/jpg")},
        {"no signature names the declared type",
         asset,
         "hello, world",
         "Image/PNG",
         {},
         MediaIntakeError::invalidSignature("image/png")},
        {"no signature and nothing declared", asset, "hello, world", std::nullopt, url("a.png"),
         MediaIntakeError::invalidSignature(std::nullopt)},
        {"short RIFF is no WebP",
         asset,
         QByteArray("RIFF\x10\0\0\0WEB", 11),
         "image/webp",
         {},
         MediaIntakeError::invalidSignature("image/webp")},
        {"declared and detected differ",
         asset,
         kJpeg,
         "image/png",
         {},
         MediaIntakeError::mimeTypeMismatch("image/png", "image/jpeg")},
        {"a declared type normalizing to empty still mismatches",
         asset,
         kPng,
         " ;image/png",
         {},
         MediaIntakeError::mimeTypeMismatch("", "image/png")},
        {"mismatch before pixel limit",
         asset,
         png(100000, 100000),
         "image/gif",
         {},
         MediaIntakeError::mimeTypeMismatch("image/gif", "image/png")},
        {"octet-stream GIF under still images",
         still,
         kGif,
         "application/octet-stream",
         {},
         MediaIntakeError::unsupportedMIMEType("application/octet-stream")},
        {"undeclared GIF with a .gif fallback", still, kGif, std::nullopt, url("https://h/a.gif"),
         MediaIntakeError::unsupportedMIMEType("image/gif")},
        {"undeclared GIF without fallback", still, kGif, std::nullopt, std::nullopt,
         MediaIntakeError::unsupportedMIMEType(std::nullopt)},
        {"nothing names a type", lenientCustom(), "plain text", std::nullopt, url("https://h/a"),
         MediaIntakeError::unsupportedMIMEType(std::nullopt)},
        {"type before metadata",
         still,
         QByteArray("GIF89a"),
         std::nullopt,
         {},
         MediaIntakeError::unsupportedMIMEType(std::nullopt)},
        {"unreadable header",
         asset,
         kPng.first(20),
         "image/png",
         {},
         MediaIntakeError::imageMetadataUnavailable()},
        {"pixel limit",
         still,
         png(8001, 6000),
         "image/png",
         {},
         MediaIntakeError::pixelCountTooLarge(48006000, 48000000)},
        {"a product beyond 64 bits saturates",
         asset,
         tiff(true, 0xFFFFFFFF, 0xFFFFFFFF, true),
         {},
         {},
         MediaIntakeError::pixelCountTooLarge(std::numeric_limits<qint64>::max(), 64000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.policy.validate(c.data, c.declared, c.fallback);
        // Stops the test here if the payload was accepted, before an error is read from a success.
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error(), c.expected);
    }
}

TEST(MediaIntakePolicy, AcceptedPayloadsCarryTypeExtensionSizeAndWarnings)
{
    const MediaIntakePolicy asset = MediaIntakePolicy::projectAsset();
    const MediaPixelDimensions pngSize{20, 10};

    // The parameter and the upper case are dropped before the comparison, so the declared type
    // agrees with the bytes and no warning is added.
    const auto declared = asset.validate(kPng, "IMAGE/PNG; charset=utf-8");
    ASSERT_TRUE(declared.hasValue());
    EXPECT_EQ(declared.value(), (MediaIntakeResult{"image/png", "png", kPng.size(), pngSize, {}}));

    // application/octet-stream makes no claim about the content, so it cannot mismatch. The
    // detected type decides the extension too, and the .gif in the address is ignored.
    const auto octet = asset.validate(kPng, "application/octet-stream", url("https://h/x.gif"));
    ASSERT_TRUE(octet.hasValue());
    EXPECT_EQ(octet->mimeType, "image/png");
    EXPECT_EQ(octet->fileExtension, "png");

    // A caller's redirect warning stays first; the missing declared type is appended.
    const MediaIntakeWarning redirect = MediaIntakeWarning::redirected(url("https://cdn/x.jpg"));
    const auto undeclared = asset.validate(kJpeg, std::nullopt, url("https://h/x.jpg"), {redirect});
    ASSERT_TRUE(undeclared.hasValue());
    EXPECT_EQ(undeclared->fileExtension, "jpg");
    EXPECT_EQ(undeclared->warnings,
              (QList<MediaIntakeWarning>{redirect, MediaIntakeWarning::declaredMIMETypeMissing()}));

    // Exactly at both limits passes; one byte more does not.
    const MediaIntakePolicy still = MediaIntakePolicy::stillImage();
    // 8000 times 6000 is 48000000, exactly the still pixel limit, so both limits are inclusive.
    const QByteArray picture = png(8000, 6000);
    EXPECT_TRUE(withMaxBytes(still, picture.size()).validate(picture, "image/png").hasValue());
    EXPECT_EQ(withMaxBytes(still, picture.size() - 1).validate(picture, "image/png").error(),
              MediaIntakeError::payloadTooLarge(picture.size(), picture.size() - 1));

    const auto payload = asset.payload(kGif, "image/gif");
    ASSERT_TRUE(payload.hasValue());
    // payload() must agree with validate() on the same input and adds the bytes themselves.
    EXPECT_EQ(payload.value(),
              MediaIntakePayload::make(kGif, asset.validate(kGif, "image/gif").value()));
    EXPECT_EQ(payload->data, kGif);
}

TEST(MediaIntakePolicy, TypesOutsideTheTableTakeTheFallbackExtensionOrBin)
{
    const MediaIntakePolicy lenient = lenientCustom();
    // The type is allowed but has no known extension, so the suffix comes from the path of the
    // address in lower case, without the query: Pic.CUS?x=1 gives cus.
    const auto withFallback =
        lenient.validate("custom bytes", "image/x-custom", url("https://h/path/Pic.CUS?x=1"));
    ASSERT_TRUE(withFallback.hasValue());
    EXPECT_EQ(withFallback->mimeType, "image/x-custom");
    EXPECT_EQ(withFallback->fileExtension, "cus");
    // Bytes with unreadable dimensions are accepted here because metadata is not required.
    EXPECT_EQ(withFallback->pixelDimensions, std::nullopt);

    // "bin" is used only when there is no fallback address. An address without a suffix gives an
    // empty extension instead.
    EXPECT_EQ(lenient.validate("custom bytes", "image/x-custom")->fileExtension, "bin");
    EXPECT_EQ(
        lenient.validate("custom bytes", "image/x-custom", url("https://h/noext"))->fileExtension,
        "");
    // Without a signature the fallback URL may name the type.
    EXPECT_EQ(lenient.validate("custom bytes", std::nullopt, url("file:///a/b.PNG"))->mimeType,
              "image/png");
}

TEST(MediaIntakePolicy, NormalizesTypesAndMapsExtensions)
{
    // Empty parts before the first semicolon are skipped, but a part holding only a space is kept
    // and then trimmed. That is why ";image/png" gives image/png while " ;image/png" gives an
    // empty type.
    const std::pair<const char*, const char*> types[] = {
        {"Image/PNG; charset=utf-8", "image/png"},
        {";image/png", "image/png"},
        {";;  image/png ;x", "image/png"},
        {" ;image/png", ""},
        {"", ""},
        {"\n IMAGE/JPEG\t", "image/jpeg"},
    };
    for (const auto& [raw, normalized] : types)
        EXPECT_EQ(MediaIntakePolicy::normalizedMIMEType(QString::fromUtf8(raw)), normalized) << raw;

    EXPECT_EQ(MediaIntakePolicy::mimeTypeForPathExtension(u"JPEG"), "image/jpeg");
    EXPECT_EQ(MediaIntakePolicy::mimeTypeForPathExtension(u"tif"), "image/tiff");
    // Extensions are matched without regard to case but are not trimmed, whereas the MIME lookup
    // below normalizes its input first.
    EXPECT_EQ(MediaIntakePolicy::mimeTypeForPathExtension(u" png"), std::nullopt);
    EXPECT_EQ(MediaIntakePolicy::fileExtensionForMIMEType(u" Image/TIFF; x"), "tiff");
    // image/jpg is not treated as an alias of image/jpeg.
    EXPECT_EQ(MediaIntakePolicy::fileExtensionForMIMEType(u"image/jpg"), std::nullopt);

    // The lengths are given because these signatures contain zero bytes, which would end a plain C
    // string early.
    EXPECT_EQ(MediaIntakePolicy::detectedMIMEType(QByteArray("II\x2a\0", 4)), "image/tiff");
    EXPECT_EQ(MediaIntakePolicy::detectedMIMEType(QByteArray("MM\0\x2a", 4)), "image/tiff");
    // The WEBP mark occupies bytes 8 to 11, so 11 bytes are one too few.
    EXPECT_EQ(MediaIntakePolicy::detectedMIMEType(QByteArray("RIFF\0\0\0\0WEB", 11)), std::nullopt);
    EXPECT_EQ(MediaIntakePolicy::detectedMIMEType(QByteArray("RIFF\0\0\0\0WEBP", 12)),
              "image/webp");
}

TEST(MediaIntakePolicy, RemoteURLsAreJudgedByTheirSchemeAlone)
{
    const MediaIntakePolicy still = MediaIntakePolicy::stillImage();
    EXPECT_TRUE(still.validateRemoteURL(url("HTTPS://example.com/a.png")).hasValue());
    EXPECT_TRUE(MediaIntakePolicy::projectAsset().validateRemoteURL(url("http://h/a")).hasValue());
    for (const MediaIntakePolicy& policy :
         {still, MediaIntakePolicy::animatedImage(), MediaIntakePolicy::animatedPreview()})
        EXPECT_EQ(policy.validateRemoteURL(url("http://h/a")).error(),
                  MediaIntakeError::unsupportedURLScheme("http"));
    // The refused scheme is carried in the error; an address that starts with // has none, so its
    // error holds no value.
    EXPECT_EQ(still.validateRemoteURL(url("file:///etc/passwd")).error(),
              MediaIntakeError::unsupportedURLScheme("file"));
    EXPECT_EQ(still.validateRemoteURL(url("//example.com/a.png")).error(),
              MediaIntakeError::unsupportedURLScheme(std::nullopt));
}

TEST(MediaIntakeError, DescriptionsReadExactly)
{
    // The type "image/%1" looks like a QString::arg placeholder and must come out unchanged, so
    // inserted text may not be scanned for placeholders again. Errors without a type or scheme
    // drop the word together with its space.
    const std::pair<MediaIntakeError, const char*> cases[] = {
        {MediaIntakeError::payloadTooLarge(52428801, 52428800),
         "The media payload is too large (52428801 bytes, maximum 52428800 bytes)."},
        {MediaIntakeError::pixelCountTooLarge(48006000, 48000000),
         "The media dimensions are too large (48006000 pixels, maximum 48000000 pixels)."},
        {MediaIntakeError::unsupportedMIMEType("image/%1"), "Unsupported media type: image/%1."},
        {MediaIntakeError::unsupportedMIMEType(std::nullopt), "Unsupported media type."},
        {MediaIntakeError::mimeTypeMismatch("image/png", "image/jpeg"),
         "The media type image/png does not match the detected payload type image/jpeg."},
        {MediaIntakeError::invalidSignature("image/webp"),
         "The media payload does not contain a valid image/webp signature."},
        {MediaIntakeError::invalidSignature(std::nullopt),
         "The media payload does not contain a valid signature."},
        {MediaIntakeError::unsupportedURLScheme("ftp"), "Unsupported media URL scheme: ftp."},
        {MediaIntakeError::unsupportedURLScheme(std::nullopt), "Unsupported media URL scheme."},
        {MediaIntakeError::emptyData(), "The media download returned no data."},
        {MediaIntakeError::imageMetadataUnavailable(), "The media dimensions could not be read."},
        {MediaIntakeError::fileError(Reason::notRegularFile, "/tmp/x"),
         "The media file is not a regular file: /tmp/x."},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.description(), QString::fromUtf8(text));
}

TEST(MediaIntakePolicy, LoadsOnlyAbsoluteRegularFilesWithinTheLimit)
{
    // The folder and its contents are removed when dir goes out of scope, so it must outlive the
    // loads below.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // ASSERT macros return only from the lambda, so a failed write is recorded but the test
    // carries on. The file is closed when the lambda ends, which flushes the bytes before they are
    // loaded.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(root + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    // The target is stored as given and need not exist, which makes the dangling link possible.
    // Only the link name is placed under the root.
    const auto link = [&](const QString& target, const QString& name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(root + "/" + name).constData()),
                  0);
    };
    write("photo.PNG", kPng);
    write("empty.png", {});
    QByteArray padded = kPng;
    // Zero bytes after the image bring it to exactly 64 bytes, and one more byte makes the 65 that
    // must be refused. The generated PNG has to be shorter than 64 bytes for this.
    padded.append(QByteArray(64 - kPng.size(), '\0'));
    write("exact.png", padded);
    write("over.png", padded + "x");
    ASSERT_TRUE(QDir(root).mkdir("folder"));
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. A
    // loader that opened it that way before checking the file kind would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);
    link(root + "/photo.PNG", "to-photo");
    link(root + "/pipe", "to-pipe");
    link(root + "/folder", "to-folder");
    link(root + "/gone", "dangling");
    link("/dev/zero", "to-device");

    const MediaIntakePolicy policy = withMaxBytes(MediaIntakePolicy::projectAsset(), 64);
    const auto loaded = policy.loadLocalFile(root + "/photo.PNG");
    ASSERT_TRUE(loaded.hasValue()) << loaded.error().description().toStdString();
    EXPECT_EQ(loaded->data, kPng);
    EXPECT_EQ(loaded->mimeType, "image/png");
    EXPECT_EQ(loaded->fileExtension, "png");
    // A local file comes with no declared type, so loading it gives this warning even when the
    // content is fine.
    EXPECT_EQ(loaded->warnings,
              QList<MediaIntakeWarning>{MediaIntakeWarning::declaredMIMETypeMissing()});
    // Links are followed, and the kind of the target decides: this one ends at a regular file.
    EXPECT_TRUE(policy.loadLocalFile(root + "/to-photo").hasValue());
    EXPECT_TRUE(policy.loadLocalFile(root + "/exact.png").hasValue());

    // A relative path is refused as such, whether or not a file exists there, and an empty path
    // counts as relative.
    const std::pair<QString, MediaIntakeError> failures[] = {
        {"photo.PNG", MediaIntakeError::fileError(Reason::relativeFilePath, "photo.PNG")},
        {"./photo.PNG", MediaIntakeError::fileError(Reason::relativeFilePath, "./photo.PNG")},
        {"", MediaIntakeError::fileError(Reason::relativeFilePath, "")},
        {root + "/over.png", MediaIntakeError::payloadTooLarge(65, 64)},
        {root + "/empty.png", MediaIntakeError::emptyData()},
    };
    for (const auto& [path, expected] : failures) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(policy.loadLocalFile(path).error(), expected);
    }
    // A link to a pipe, folder or device is refused like its target. A dangling link and a path
    // that goes through a regular file both count as not found.
    const std::pair<const char*, Reason> refused[] = {
        {"folder", Reason::notRegularFile},    {"pipe", Reason::notRegularFile},
        {"to-pipe", Reason::notRegularFile},   {"to-folder", Reason::notRegularFile},
        {"to-device", Reason::notRegularFile}, {"dangling", Reason::fileNotFound},
        {"missing.png", Reason::fileNotFound}, {"photo.PNG/inner", Reason::fileNotFound},
    };
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name);
        const auto result = policy.loadLocalFile(root + "/" + name);
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().reason, reason);
        // The error keeps the path the caller passed, not the target of a link.
        EXPECT_EQ(result.error().filePath, root + "/" + name);
    }
}
