/*
 * Converts project envelopes to JSON bytes and back, and checks what is accepted, what is refused
 * and which error is reported. Each test starts from a valid envelope, changes one thing, and
 * looks at the outcome of encode or decode. Failures come in two kinds, a validation error with a
 * reason and a decoding error with the path of the bad value, and the tests tell them apart by
 * which accessor gives a non-null pointer.
 */
#include "model/ProjectCodec.h"

#include <QJsonDocument>

#include <gtest/gtest.h>
#include <limits>

namespace {

ProjectEnvelope validEnvelope()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Untitled Carousel"));
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}

// Writes JSON without going through ProjectCodec::encode, which refuses invalid envelopes. This is
// how the decode tests get bytes that the codec itself would not write.
QByteArray bytesOf(const ProjectEnvelope& envelope)
{
    return QJsonDocument(encodeJson(envelope).toObject()).toJson();
}

} // namespace

TEST(ProjectCodec, RoundTripKeepsVersionsAndSortsKeys)
{
    for (qint64 version : {qint64(0), qint64(1), qint64(2)}) {
        SCOPED_TRACE(version);
        ProjectEnvelope envelope = validEnvelope();
        // The envelope and its state carry separate version numbers. Both must come back as
        // written, so an old file is not raised to a newer version on the way.
        envelope.schemaVersion = version;
        envelope.state.schemaVersion = version;
        const auto bytes = ProjectCodec{}.encode(envelope);
        ASSERT_TRUE(bytes.hasValue()) << bytes.error().description().toStdString();
        const auto decoded = ProjectCodec{}.decode(bytes.value());
        ASSERT_TRUE(decoded.hasValue()) << decoded.error().description().toStdString();
        EXPECT_EQ(decoded.value(), envelope);

        const QByteArray& text = bytes.value();
        // Each pair lies within one object: the root, the state and the project. indexOf gives -1
        // for a missing key, so a lost right-hand key fails the check too.
        EXPECT_LT(text.indexOf("\"app\""), text.indexOf("\"schemaVersion\""));
        EXPECT_LT(text.indexOf("\"project\""), text.indexOf("\"selectedSlideId\""));
        EXPECT_LT(text.indexOf("\"assets\""), text.indexOf("\"border\""));
        EXPECT_TRUE(bytes.value().contains("\n    ")); // indented
    }
}

TEST(ProjectCodec, RefusesForeignAppsAndNewerVersions)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*breakIt)(ProjectEnvelope&);
        ProjectValidationError::Reason expected;
    };
    // Each case spoils a single field, so the reason can only come from that field. The app name
    // differs in case alone, and version 3 is one above the highest that the round trip accepts.
    const Case cases[] = {
        {"app in other case", [](ProjectEnvelope& e) { e.app = QStringLiteral("Brelvo"); },
         ProjectValidationError::Reason::unsupportedApp},
        {"envelope version 3", [](ProjectEnvelope& e) { e.schemaVersion = 3; },
         ProjectValidationError::Reason::unsupportedSchemaVersion},
        {"state version 3", [](ProjectEnvelope& e) { e.state.schemaVersion = 3; },
         ProjectValidationError::Reason::unsupportedStateSchemaVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = validEnvelope();
        c.breakIt(envelope);
        const auto decoded = ProjectCodec{}.decode(bytesOf(envelope));
        ASSERT_FALSE(decoded.hasValue());
        // The JSON itself is well formed, so the refusal must be a validation error and not a
        // decoding error.
        ASSERT_NE(decoded.error().validationError(), nullptr);
        EXPECT_EQ(decoded.error().validationError()->reason, c.expected);

        const auto encoded = ProjectCodec{}.encode(envelope);
        ASSERT_FALSE(encoded.hasValue()); // nothing is written that the validator refuses
        EXPECT_EQ(encoded.error().validationError()->reason, c.expected);
    }
}

TEST(ProjectCodec, NativeLookingFileReportsTheNativeError)
{
    // No "app": not a native envelope, and the web importer cannot read it either.
    QJsonObject root = encodeJson(validEnvelope()).toObject();
    root.remove(QStringLiteral("app"));
    const auto missingApp = ProjectCodec{}.decode(QJsonDocument(root).toJson());
    ASSERT_FALSE(missingApp.hasValue());
    ASSERT_NE(missingApp.error().decodingError(), nullptr);
    EXPECT_EQ(missingApp.error().decodingError()->codingPath, QStringLiteral("app"));

    // A native file with one bad value names that value, not what the web reader missed.
    QJsonObject broken = encodeJson(validEnvelope()).toObject();
    // QJsonObject hands out nested objects as copies. The changed project must be put back into
    // the state and the state into the root, or the bad value would not reach the bytes.
    QJsonObject state = broken.value(QStringLiteral("state")).toObject();
    QJsonObject project = state.value(QStringLiteral("project")).toObject();
    project.insert(QStringLiteral("guideMode"), QStringLiteral("grid"));
    state.insert(QStringLiteral("project"), project);
    broken.insert(QStringLiteral("state"), state);
    const auto badValue = ProjectCodec{}.decode(QJsonDocument(broken).toJson());
    ASSERT_FALSE(badValue.hasValue());
    ASSERT_NE(badValue.error().decodingError(), nullptr);
    EXPECT_EQ(badValue.error().decodingError()->codingPath,
              QStringLiteral("state.project.guideMode"));

    // JSON cut off in the middle is reported as a decoding error as well, not as a validation
    // error.
    const auto notJson = ProjectCodec{}.decode(QByteArray("{\"app\": "));
    ASSERT_FALSE(notJson.hasValue());
    EXPECT_NE(notJson.error().decodingError(), nullptr);
}

TEST(ProjectCodec, NonFiniteNumbersAreNeverWrittenAsNull)
{
    ProjectEnvelope envelope = validEnvelope();
    // JSON has no form for NaN, and Qt's writer puts null in its place. Encoding must fail
    // instead, or the number would be lost without notice.
    envelope.state.project.slides.first().titleSize = std::numeric_limits<double>::quiet_NaN();
    const auto encoded = ProjectCodec{}.encode(envelope);
    EXPECT_FALSE(encoded.hasValue());
}
