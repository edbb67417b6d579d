/*
 * Checks how JSON values become typed C++ values, which failures are reported and with what path,
 * and how numbers, blanks and UUIDs are handled as text. Decoding is tried both through results
 * that hold a value or an error and through a reader that throws.
 */
#include "model/JsonCoding.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "model/TextUtilities.h"

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(JsonCoding, NumbersMustBeIntegralFiniteAndWithin64Bits)
{
    struct Case
    {
        const char* json;
        bool integerDecodes;
        bool doubleDecodes;
    };
    // The lowest qint64 still decodes as an integer. 1e300 and 2^64 are whole numbers but do not
    // fit, so they decode as doubles only. Strings and booleans are not converted to numbers.
    const Case cases[] = {
        {"[30]", true, true},
        {"[-9223372036854775808]", true, true},
        {"[1.5]", false, true},
        {"[1e300]", false, true},
        {"[18446744073709551616]", false, true},
        {"[\"3\"]", false, false},
        {"[true]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue value = parsed(c.json).toArray().at(0);
        EXPECT_EQ(decodeJson<qint64>(value).hasValue(), c.integerDecodes);
        EXPECT_EQ(decodeJson<double>(value).hasValue(), c.doubleDecodes);
    }
}

TEST(JsonCoding, NullCountsAsMissingAndPathsNameTheValue)
{
    const JsonObjectReader reader(parsed(R"({"a": null, "b": {"c": [1, "x"]}})").toObject(),
                                  QStringLiteral("state"));
    EXPECT_FALSE(reader.contains("a"));
    EXPECT_EQ(reader.valueOr<double>("a", 4.0), 4.0);

    // A null list is an error here, not an empty list.
    const auto missing = decodeJson<QList<qint64>>(reader.object().value("a"), "state.a");
    ASSERT_FALSE(missing.hasValue());

    try {
        // Element 0 is a valid integer, so the failure belongs to index 1 and the path ends in
        // c[1], after the reader's own "state" prefix.
        reader.node("b").object().required<QList<qint64>>("c");
        FAIL() << "a string inside an integer list must fail";
    } catch (const JsonDecodingError& error) {
        EXPECT_EQ(error.reason, JsonDecodingError::Reason::typeMismatch);
        EXPECT_EQ(error.codingPath, QStringLiteral("state.b.c[1]"));
    }
}

TEST(JsonCoding, BrokenDocumentIsAnErrorNotACrash)
{
    const auto result = parseJsonDocument(QByteArray("{\"a\": "));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().reason, JsonDecodingError::Reason::dataCorrupted);
}

TEST(TextUtilities, DefaultNumberTextAndTrimming)
{
    // Whole numbers gain ".0", and fractions keep enough digits to read back as the same double.
    // 100000 stays in positional form, while 1e300 keeps its exponent.
    EXPECT_EQ(defaultNumberText(12), QStringLiteral("12.0"));
    EXPECT_EQ(defaultNumberText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(defaultNumberText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(defaultNumberText(100000), QStringLiteral("100000.0"));
    EXPECT_EQ(defaultNumberText(64000000), QStringLiteral("64000000.0"));
    EXPECT_EQ(defaultNumberText(0.005), QStringLiteral("0.005"));
    EXPECT_EQ(defaultNumberText(-10000), QStringLiteral("-10000.0"));
    EXPECT_EQ(defaultNumberText(1e300), QStringLiteral("1e+300"));
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u"\n \u2028 text \u00A0\t"), QStringLiteral("text"));
    EXPECT_TRUE(isBlank(u"\r\n  "));
    const QString uuid = newLowercaseUuid();
    // 32 hex digits and four hyphens make 36, which leaves no room for braces.
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toLower());
}
