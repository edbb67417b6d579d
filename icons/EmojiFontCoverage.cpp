/*
 * Decides which emoji a font can draw, through two kinds of predicate: one asks the font's
 * character map about single code points, the other shapes a whole sequence with HarfBuzz and
 * expects one glyph. The two drawableEntries() overloads filter a list with either kind. The
 * installed functions look up the colour font, give nothing when there is none, and otherwise wrap
 * it in a predicate that holds its own copy. The shaping predicate reuses one HarfBuzz buffer from
 * call to call, which is why calls to it must not overlap.
 */
#include "icons/EmojiFontCoverage.h"

#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRawFont>

#include <hb.h>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(emojiCoverageLog, "com.brelvo.Brelvo.IconLibrary", QtWarningMsg)

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool drawsNothing(char32_t codePoint)
{
    // Text and emoji presentation selectors, and the joiner between the parts of a sequence.
    return codePoint == kZeroWidthJoiner || (codePoint >= 0xFE00 && codePoint <= 0xFE0F);
}

// HarfBuzz reads the font's tables through the raw font, so no file path is needed.
hb_blob_t* fontTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    const auto* font = static_cast<const QRawFont*>(userData);
    // A HarfBuzz tag packs four characters with the first in the top byte, so 0x636D6170 unpacks
    // to "cmap". The closing zero makes it the C string that fontTable() takes.
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    // The blob only points at these bytes, so the array lives on the heap until the blob's destroy
    // callback deletes it. With no table there is no blob to do that, hence the delete on the
    // empty path.
    auto* table = new QByteArray(font->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return nullptr;
    }
    return hb_blob_create(table->constData(), unsigned(table->size()), HB_MEMORY_MODE_READONLY,
                          table, [](void* data) { delete static_cast<QByteArray*>(data); });
}

struct HarfBuzzFont
{
    explicit HarfBuzzFont(const QRawFont& raw)
    {
        // The face owns this heap copy of the raw font and hands it to fontTable() as user data,
        // so tables can still be read after the caller's font is gone.
        hb_face_t* face = hb_face_create_for_tables(
            fontTable, new QRawFont(raw), [](void* data) { delete static_cast<QRawFont*>(data); });
        font = hb_font_create(face);
        // The font took its own reference to the face. Dropping this one leaves the font as sole
        // owner, so destroying the font later also frees the face and the raw font copy.
        hb_face_destroy(face);
        buffer = hb_buffer_create();
    }
    ~HarfBuzzFont()
    {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
    }
    HarfBuzzFont(const HarfBuzzFont&) = delete;
    HarfBuzzFont& operator=(const HarfBuzzFont&) = delete;

    // The glyphs a sequence shapes into, with the joiners and selectors left out.
    QList<hb_codepoint_t> glyphs(QStringView sequence)
    {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(sequence.utf16()),
                            int(sequence.size()), 0, int(sequence.size()));
        // Shaping needs a direction and script, and these are guessed from the text, so this has
        // to follow the adding of the text.
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        QList<hb_codepoint_t> result;
        result.reserve(count);
        // After shaping, the codepoint field holds a glyph index of the font and no longer a
        // character.
        for (unsigned i = 0; i < count; ++i)
            result.append(infos[i].codepoint);
        return result;
    }

    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
};

} // namespace

namespace EmojiFontCoverage {

bool drawsSequence(QStringView sequence, const CoversCodePoint& covers)
{
    // Stays false for an empty sequence or one made only of joiners and selectors, which therefore
    // does not count as drawn. For U+2764 U+FE0F only U+2764 is asked about.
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

QList<EmojiLibraryEntry> drawableEntries(const QList<EmojiLibraryEntry>& entries,
                                         const DrawsWhole& draws)
{
    QList<EmojiLibraryEntry> result;
    result.reserve(entries.size());
    for (const EmojiLibraryEntry& entry : entries) {
        if (draws(entry.symbolName))
            result.append(entry);
    }
    return result;
}

DrawsWhole wholeGlyphShaping(const QRawFont& font)
{
    // A std::function must be copyable and HarfBuzzFont is not, so the lambda shares it; copies of
    // the predicate use the same buffer.
    auto shaper = std::make_shared<HarfBuzzFont>(font);
    const QList<hb_codepoint_t> noRegion = shaper->glyphs(u"\U0001F1FF\U0001F1FF");
    const hb_codepoint_t standInFlag = noRegion.size() == 1 ? noRegion.first() : 0;
    return [shaper, standInFlag](QStringView sequence) {
        // One character with or without its presentation selector needs no shaping: the
        // character map answers, and most of the table is such.
        const QStringView base = sequence.endsWith(QChar(0xFE0F)) ? sequence.chopped(1) : sequence;
        if (base.size() == 1 || (base.size() == 2 && base[0].isHighSurrogate())) {
            hb_codepoint_t glyph = 0;
            return hb_font_get_nominal_glyph(shaper->font, base.toUcs4().value(0), &glyph) &&
                   glyph != 0;
        }
        const QList<hb_codepoint_t> glyphs = shaper->glyphs(sequence);
        return glyphs.size() == 1 && glyphs.first() != 0 && glyphs.first() != standInFlag;
    };
}

CoversCodePoint coverage(const QRawFont& font)
{
    return [font](char32_t codePoint) { return font.supportsCharacter(uint(codePoint)); };
}

namespace {

std::optional<QRawFont> installedColourFont()
{
    if (!qGuiApp)
        return std::nullopt;
    QFont font(QStringLiteral("Noto Color Emoji"));
    // Keeps Qt from bringing in other fonts for characters this one lacks, so the answers concern
    // one font.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // A substitute text font would rule out nearly every emoji; leave the table as it is then.
    if (!raw.isValid() || !raw.familyName().contains(QLatin1String("Emoji"), Qt::CaseInsensitive)) {
        qCWarning(emojiCoverageLog) << "No colour-emoji font is installed; every emoji is offered";
        return std::nullopt;
    }
    return raw;
}

} // namespace

std::optional<CoversCodePoint> installedFontCoverage()
{
    const std::optional<QRawFont> font = installedColourFont();
    return font ? std::optional(coverage(*font)) : std::nullopt;
}

std::optional<DrawsWhole> installedFontShaping()
{
    const std::optional<QRawFont> font = installedColourFont();
    return font ? std::optional(wholeGlyphShaping(*font)) : std::nullopt;
}

} // namespace EmojiFontCoverage
