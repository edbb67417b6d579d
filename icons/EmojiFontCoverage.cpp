#include "icons/EmojiFontCoverage.h"

#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRawFont>

namespace {

Q_LOGGING_CATEGORY(emojiCoverageLog, "com.brelvo.Brelvo.IconLibrary", QtWarningMsg)

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool drawsNothing(char32_t codePoint)
{
    // Text and emoji presentation selectors, and the joiner between the parts of a sequence.
    return codePoint == kZeroWidthJoiner || (codePoint >= 0xFE00 && codePoint <= 0xFE0F);
}

} // namespace

namespace EmojiFontCoverage {

bool drawsSequence(QStringView sequence, const CoversCodePoint& covers)
{
    bool drawsSomething = false;
    for (const uint value : sequence.toUcs4()) {
        const char32_t codePoint = value;
        if (drawsNothing(codePoint))
            continue;
        if (!covers(codePoint))
            return false;
        drawsSomething = true;
    }
    return drawsSomething;
}

QList<EmojiLibraryEntry> drawableEntries(const QList<EmojiLibraryEntry>& entries,
                                         const CoversCodePoint& covers)
{
    QList<EmojiLibraryEntry> result;
    result.reserve(entries.size());
    for (const EmojiLibraryEntry& entry : entries) {
        if (drawsSequence(entry.symbolName, covers))
            result.append(entry);
    }
    return result;
}

CoversCodePoint coverage(const QRawFont& font)
{
    return [font](char32_t codePoint) { return font.supportsCharacter(uint(codePoint)); };
}

std::optional<CoversCodePoint> installedFontCoverage()
{
    if (!qGuiApp)
        return std::nullopt;
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // A substitute text font would rule out nearly every emoji; leave the table as it is then.
    if (!raw.isValid() || !raw.familyName().contains(QLatin1String("Emoji"), Qt::CaseInsensitive)) {
        qCWarning(emojiCoverageLog) << "No colour-emoji font is installed; every emoji is offered";
        return std::nullopt;
    }
    return coverage(raw);
}

} // namespace EmojiFontCoverage
