/*
 * Turns a framework slide template and a brief into slide content, either as a plain list of text
 * blocks or as a complete look of background, shapes, icons and text. The wording comes from the
 * copywriter functions; the code here chooses positions, sizes and colours by role. For a complete
 * look, the role switch gathers the texts, a builder places them with fixed frames, and one shared
 * routine writes everything into the slide, replacing the lists it had. Text frames and shape
 * frames are separate literals that have to agree by hand, so moving a panel means moving its text
 * too. No state is kept between calls.
 */
#include "model/FrameworkSlideLayoutFactory.h"

#include "model/FrameworkFallbackCopywriter.h"
#include "model/IconFrameGeometry.h"

namespace ProjectMutations {

namespace {

// Decodes as UTF-8, so the tables below can hold plain char literals and still carry non-ASCII
// text.
QString l(const char* text)
{
    return QString::fromUtf8(text);
}

// One row of a builder's table, filled by position in braces. Size, weight and line height are all
// doubles, so swapping two of them still compiles and only shows on the slide.
struct BlockSpec
{
    QString text;
    UnitRect frame;
    double size;
    double weight;
    double lineHeight;
    QString color;
    // Last and defaulted, so a row names it only when it differs; here just the centred button
    // text of the CTA does.
    TextAlignment alignment = TextAlignment::leading;
};

// Sets every listed property explicitly, so a block does not depend on the defaults of TextBlock
// for them. The position gives both the id and the stacking index: position 0 becomes "text-1"
// with zIndex 0. Ids are therefore unique only within one list that numbers its positions without
// repeats.
TextBlock textBlock(qsizetype position, QString text, UnitRect frame, TextStyle style)
{
    TextBlock block;
    block.id = QStringLiteral("text-%1").arg(position + 1);
    block.objectName.reset();
    block.text = std::move(text);
    block.frame = frame;
    block.style = std::move(style);
    block.widthMode = TextWidthMode::manual;
    block.rotationDegrees = 0;
    block.opacity = 1;
    block.effect = TextEffect::none;
    block.zIndex = position;
    block.isVisible = true;
    block.isLocked = false;
    block.groupId.reset();
    return block;
}

// The row order is significant: blocks.size() is read before the append, so the first row gets
// position 0, the second 1, and so on. Reordering rows changes ids and stacking, and also which
// block an index such as blocks[1] reaches.
QList<TextBlock> textBlocks(const QList<BlockSpec>& specs)
{
    QList<TextBlock> blocks;
    blocks.reserve(specs.size());
    for (const BlockSpec& spec : specs)
        blocks.append(textBlock(blocks.size(), spec.text, spec.frame,
                                frameworkTextStyle(spec.size, spec.weight, spec.lineHeight,
                                                   spec.color, spec.alignment)));
    return blocks;
}

// Stands in for a missing line only; a line that is present but empty is returned as it is. With
// the default fallback a short list yields an empty text, so a builder still makes its full number
// of blocks and the ids stay the same. The index must not be negative, as only the upper end is
// checked.
QString lineAt(const QStringList& lines, qsizetype index, const QString& fallback = QString())
{
    return index < lines.size() ? lines.at(index) : fallback;
}

// Only the vertical part and the size vary by role; the caller fixes x at 0.08 and the width at
// 0.84, which leaves equal margins of 0.08.
struct TitlePlacement
{
    double y, height, fontSize;
};

// The title has to end above the first supporting line of the same role in supportLineFrame. For a
// hook it ends at 0.15 + 0.18 = 0.33 and the line starts at 0.39; for a CTA it ends at 0.36 and
// the line starts at 0.45.
TitlePlacement titlePlacement(SlideRole role)
{
    switch (role) {
    case SlideRole::hook:
        return {0.15, 0.18, 78};
    case SlideRole::value:
        return {0.15, 0.18, 70};
    case SlideRole::example:
        return {0.14, 0.16, 70};
    case SlideRole::diagram:
        return {0.15, 0.14, 64};
    case SlideRole::practicalInfo:
        return {0.14, 0.16, 64};
    case SlideRole::proof:
        return {0.14, 0.16, 70};
    case SlideRole::cta:
        return {0.18, 0.18, 78};
    // These two share the placement after the switch. With no default label, a compiler that
    // checks enum switches can report a role that is added later.
    case SlideRole::transition:
    case SlideRole::closing:
        break;
    }
    return {0.15, 0.18, 70};
}

// Picks the frame by role and line index. The index has to be 0 or more, since it is used directly
// to read the tables.
UnitRect supportLineFrame(SlideRole role, qsizetype index)
{
    // Each table has four entries, so a higher index is held at the last one: index 5 reads entry
    // 3 instead of running past the array.
    const qsizetype i = std::min<qsizetype>(index, 3);
    switch (role) {
    case SlideRole::example:
    case SlideRole::practicalInfo:
    case SlideRole::proof: {
        static const UnitRect frames[] = {{0.08, 0.34, 0.80, 0.15},
                                          {0.08, 0.56, 0.72, 0.14},
                                          {0.08, 0.74, 0.72, 0.10},
                                          {0.08, 0.74, 0.72, 0.10}};
        return frames[i];
    }
    // The second and third lines stand side by side as the two compared options: the left one ends
    // at 0.08 + 0.38 = 0.46 and the right one starts at 0.54.
    case SlideRole::diagram: {
        static const UnitRect frames[] = {{0.08, 0.34, 0.84, 0.12},
                                          {0.08, 0.52, 0.38, 0.16},
                                          {0.54, 0.52, 0.38, 0.16},
                                          {0.08, 0.74, 0.72, 0.10}};
        return frames[i];
    }
    case SlideRole::cta: {
        static const UnitRect frames[] = {{0.08, 0.45, 0.78, 0.12},
                                          {0.08, 0.64, 0.62, 0.10},
                                          {0.08, 0.74, 0.72, 0.10},
                                          {0.08, 0.74, 0.72, 0.10}};
        return frames[i];
    }
    case SlideRole::hook:
    case SlideRole::value:
    case SlideRole::transition:
    case SlideRole::closing:
        break;
    }
    static const UnitRect frames[] = {{0.08, 0.39, 0.80, 0.14},
                                      {0.08, 0.58, 0.72, 0.13},
                                      {0.08, 0.74, 0.72, 0.10},
                                      {0.08, 0.74, 0.72, 0.10}};
    return frames[i];
}

// Role looks.

ShapeShadow noShadow()
{
    return ShapeShadow{};
}

ShapeShadow cardShadow()
{
    return ShapeShadow{QStringLiteral("#111318"), 0.08, 0.018, 0, 0.006};
}

// A shape as the role tables write it, filled by position. Everything a look does not vary, such
// as rotation, opacity and visibility, is set in applyLook.
struct ShapeSpec
{
    UnitRect frame;
    QString fill;
    // Without a stroke colour the width is ignored: applyLook then writes 0.
    std::optional<QString> stroke;
    double strokeWidth;
    double cornerRadius;
    ShapeShadow shadow;
};

// Has no height, because that depends on the project; applyLook derives it from the width.
struct IconSpec
{
    const char* symbol;
    double x, y, width;
    QString color;
    double opacity;
};

// The upright accent strip at the left edge of several looks. It ends at 0.08 + 0.018 = 0.098, so
// text and panels starting at 0.12 clear it by 0.022.
ShapeSpec bar(const QString& accent)
{
    return {{0.08, 0.18, 0.018, 0.58}, accent, std::nullopt, 0, 0.01, noShadow()};
}

// Replaces the background, shapes, icons and text blocks and leaves the slide's other members
// alone. Because the lists are cleared first and ids restart at 1, a second call with the same
// input gives the same result rather than adding to the first. Overlays or texts already on the
// slide are lost.
void applyLook(Slide& slide, const Project& project, const char* background,
               const QList<ShapeSpec>& shapes, const QList<IconSpec>& icons,
               QList<TextBlock> blocks)
{
    slide.background = SlideBackground::solid(l(background));
    slide.shapeOverlays.clear();
    for (const ShapeSpec& spec : shapes) {
        ShapeOverlay shape;
        // The size is read before the append, so the first shape is "shape-1". Icons count
        // separately from "icon-1".
        shape.id = QStringLiteral("shape-%1").arg(slide.shapeOverlays.size() + 1);
        shape.objectName.reset();
        shape.kind = ShapeOverlayKind::roundedRectangle;
        shape.frame = spec.frame;
        shape.fillMode = ShapeOverlayFillMode::color;
        shape.fillColorHex = spec.fill;
        shape.fillAssetId.reset();
        shape.fillCrop = CropSettings{0.5, 0.5, 1};
        shape.strokeColorHex = spec.stroke;
        shape.strokeWidth = spec.stroke ? spec.strokeWidth : 0;
        shape.cornerRadius = spec.cornerRadius;
        shape.rotationDegrees = 0;
        shape.opacity = 1;
        shape.blurRadius = 0;
        shape.shadow = spec.shadow;
        // All shapes get the same index, as do the icons below, so only their order in the list
        // tells them apart. The tables list a panel before what belongs on top of it.
        shape.zIndex = 0;
        shape.isVisible = true;
        shape.isLocked = false;
        slide.shapeOverlays.append(std::move(shape));
    }
    slide.iconOverlays.clear();
    for (const IconSpec& spec : icons) {
        IconOverlay icon;
        icon.id = QStringLiteral("icon-%1").arg(slide.iconOverlays.size() + 1);
        icon.objectName.reset();
        icon.provider = IconOverlayProvider::lucide;
        icon.symbolName = l(spec.symbol);
        // The height comes from the width and the project, so a table entry gives only the width
        // and stays valid for differing projects.
        icon.frame = UnitRect{spec.x, spec.y, spec.width,
                              IconFrameGeometry::heightRatio(spec.width, project)};
        icon.colorHex = spec.color;
        icon.rotationDegrees = 0;
        icon.opacity = spec.opacity;
        icon.shadow = noShadow();
        icon.zIndex = 0;
        icon.isVisible = true;
        icon.isLocked = false;
        slide.iconOverlays.append(std::move(icon));
    }
    slide.textBlocks = std::move(blocks);
}

// Uses the copywriter's own test for blank, so a field holding nothing but white space counts as
// absent here just as it does in the sentences.
bool present(const QString& field)
{
    return normalizedBriefValue(field).has_value();
}

} // namespace

// Builds text only and touches no slide. Unlike the role builders below, the number of blocks
// varies: a label, a title and one block for each supporting line, so no lines means two blocks.
QList<TextBlock> frameworkTextBlocks(const CarouselFrameworkSlideTemplate& slideTemplate,
                                     const CarouselFrameworkBrief& brief)
{
    const QString title = frameworkTitle(slideTemplate, brief);
    const std::optional<QString> caption = frameworkCaption(slideTemplate, brief);
    // The caption is passed in because the supporting lines are worked out from it together with
    // the brief.
    const QStringList lines = frameworkSupportLines(slideTemplate, caption, brief);
    const TitlePlacement placement = titlePlacement(slideTemplate.role);

    QList<TextBlock> blocks;
    blocks.append(
        textBlock(0, displayName(slideTemplate.role).toUpper(), UnitRect{0.08, 0.09, 0.42, 0.06},
                  frameworkTextStyle(24, 800, 1.0, l("#4E5A66"), TextAlignment::leading)));
    blocks.append(textBlock(
        1, title, UnitRect{0.08, placement.y, 0.84, placement.height},
        frameworkTextStyle(placement.fontSize, 820, 0.98, l("#111111"), TextAlignment::leading)));
    for (qsizetype i = 0; i < lines.size(); ++i)
        blocks.append(textBlock(i + 2, lines.at(i), supportLineFrame(slideTemplate.role, i),
                                supportStyle(slideTemplate.role, i)));
    return blocks;
}

// Shared by the hook and value looks, which differ in the palette: the tone picks the title and
// line colours, the accent colours the label. Only the first two lines are used. They start at x
// 0.15, which is 0.03 inside the panel that both looks place at 0.12.
QList<TextBlock> hookValueCTAEditorialTextBlocks(const QString& label, const QString& title,
                                                 const QStringList& lines,
                                                 const FrameworkDraftPalette& palette)
{
    const bool dark = palette.tone == FrameworkDraftPalette::Tone::dark;
    const QString titleColor = dark ? l("#FFFFFF") : l("#111318");
    const QString lineColor = dark ? l("#D5DAE1") : l("#3F4752");
    return textBlocks({
        {label, {0.12, 0.18, 0.46, 0.05}, 24, 850, 1.0, palette.accent},
        {title, {0.12, 0.29, 0.74, 0.18}, 68, 860, 0.98, titleColor},
        {lineAt(lines, 0), {0.15, 0.535, 0.63, 0.095}, 28, 620, 1.08, lineColor},
        {lineAt(lines, 1), {0.15, 0.675, 0.61, 0.075}, 22, 560, 1.1, lineColor},
    });
}

// The frames follow the two cards drawn by the example look, at x 0.08 and 0.53, with the text
// inset by 0.04. Each card label stops where that card's icon begins: 0.12 + 0.26 = 0.38 on the
// left and 0.57 + 0.26 = 0.83 on the right.
QList<TextBlock> hookValueCTAExampleTextBlocks(const QString& title, const QString& caption,
                                               const FrameworkExampleCards& cards,
                                               const QString& labelColor,
                                               const QString& afterTextColor)
{
    return textBlocks({
        {l("EXAMPLE"), {0.08, 0.10, 0.38, 0.055}, 24, 850, 1.0, labelColor},
        {title, {0.08, 0.18, 0.84, 0.16}, 66, 840, 0.98, l("#111318")},
        {caption, {0.08, 0.35, 0.78, 0.07}, 26, 540, 1.08, l("#4A5568")},
        {cards.leftLabel, {0.12, 0.49, 0.26, 0.07}, 32, 800, 1.0, l("#111318")},
        {cards.rightLabel, {0.57, 0.49, 0.26, 0.07}, 32, 800, 1.0, l("#111318")},
        {cards.left, {0.12, 0.58, 0.28, 0.08}, 22, 540, 1.08, l("#5F6B7A")},
        {cards.right, {0.57, 0.58, 0.28, 0.08}, 22, 540, 1.08, afterTextColor},
    });
}

// The step texts are 0.16 apart, like the rows the practical look draws at 0.41, 0.57 and 0.73.
// The first text, from 0.44 to 0.49, lies within its row, from 0.41 to 0.53. Change both sets of
// numbers together.
QList<TextBlock> hookValueCTAPracticalTextBlocks(const QString& label, const QString& title,
                                                 const QString& caption, const QStringList& steps,
                                                 const QString& accent)
{
    static const char* const fallbacks[] = {"Name the audience", "State the outcome",
                                            "Connect the next step"};
    // Takes a number from 1, not an index, and n must stay within 1 to 3: the fallback is read
    // from the array even when the list has a line. For n = 2 the result is "2", two blanks and
    // steps[1], or "State the outcome" if the list has only one entry.
    const auto step = [&](int n) {
        return QString::number(n) + l("  ") + lineAt(steps, n - 1, l(fallbacks[n - 1]));
    };
    return textBlocks({
        {label, {0.08, 0.10, 0.50, 0.055}, 22, 850, 1.0, accent},
        {title, {0.08, 0.18, 0.84, 0.15}, 62, 840, 0.98, l("#111318")},
        {caption, {0.08, 0.33, 0.80, 0.065}, 24, 540, 1.08, l("#4A5568")},
        {step(1), {0.18, 0.44, 0.66, 0.05}, 26, 720, 1.0, l("#111318")},
        {step(2), {0.18, 0.60, 0.66, 0.05}, 26, 720, 1.0, l("#111318")},
        {step(3), {0.18, 0.76, 0.66, 0.05}, 26, 720, 1.0, l("#111318")},
    });
}

// The action comes before the reason in the parameters but after it in the blocks, so the action
// is "text-4". Both are strings, so a swapped call compiles and puts the reason on the button.
QList<TextBlock> hookValueCTACTATextBlocks(const QString& title, const QString& action,
                                           const QString& reason, const QString& accent)
{
    return textBlocks({
        {l("CTA"), {0.12, 0.18, 0.30, 0.055}, 24, 850, 1.0, accent},
        {title, {0.12, 0.30, 0.74, 0.16}, 68, 860, 0.98, l("#FFFFFF")},
        {reason, {0.15, 0.52, 0.58, 0.08}, 26, 540, 1.08, l("#D5DAE1")},
        {action, {0.12, 0.685, 0.46, 0.05}, 28, 820, 1.0, l("#111318"), TextAlignment::center},
    });
}

// Evidence and meaning both sit in one panel that runs from 0.49 to 0.74: the first ends at 0.605,
// the second runs from 0.645 to 0.715.
QList<TextBlock> frameworkProofTextBlocks(const QString& title, const QString& evidence,
                                          const QString& meaning, const QString& accent)
{
    return textBlocks({
        {l("PROOF"), {0.12, 0.18, 0.40, 0.055}, 24, 850, 1.0, accent},
        {title, {0.12, 0.29, 0.72, 0.16}, 64, 850, 0.98, l("#111318")},
        {evidence, {0.15, 0.525, 0.62, 0.08}, 28, 700, 1.08, l("#18212F")},
        {meaning, {0.15, 0.645, 0.60, 0.07}, 22, 540, 1.1, l("#526071")},
    });
}

// The caption stays above the cards, which start at 0.43; left and right are the card texts, each
// 0.04 in from its card's left edge.
QList<TextBlock> frameworkDiagramTextBlocks(const QString& title, const QString& caption,
                                            const QString& left, const QString& right,
                                            const QString& accent)
{
    return textBlocks({
        {l("DIAGRAM"), {0.08, 0.10, 0.38, 0.055}, 22, 850, 1.0, accent},
        {title, {0.08, 0.18, 0.84, 0.14}, 62, 840, 0.98, l("#111318")},
        {caption, {0.08, 0.335, 0.80, 0.07}, 24, 540, 1.08, l("#4A5568")},
        {left, {0.12, 0.54, 0.26, 0.08}, 28, 760, 1.05, l("#111318")},
        {right, {0.58, 0.54, 0.26, 0.08}, 28, 760, 1.05, l("#111318")},
    });
}

// White and light grey text, so it needs the dark background its look sets. The second line ends
// at 0.645 + 0.055 = 0.70, exactly the lower edge of the panel, which leaves no room to make it
// taller.
QList<TextBlock> frameworkTransitionTextBlocks(const QString& title, const QString& support,
                                               const QString& shift, const QString& accent)
{
    return textBlocks({
        {l("TRANSITION"), {0.12, 0.18, 0.46, 0.055}, 24, 850, 1.0, accent},
        {title, {0.12, 0.30, 0.74, 0.16}, 68, 860, 0.98, l("#FFFFFF")},
        {support, {0.15, 0.55, 0.60, 0.07}, 26, 620, 1.08, l("#D5DAE1")},
        {shift, {0.15, 0.645, 0.58, 0.055}, 20, 560, 1.1, l("#B7C0CC")},
    });
}

// Dark text for a light panel from 0.49 to 0.72; the reminder ends at 0.705, so the panel cannot
// shrink much without losing it.
QList<TextBlock> frameworkClosingTextBlocks(const QString& title, const QString& lesson,
                                            const QString& reminder, const QString& accent)
{
    return textBlocks({
        {l("CLOSING"), {0.12, 0.18, 0.40, 0.055}, 24, 850, 1.0, accent},
        {title, {0.12, 0.30, 0.72, 0.15}, 64, 850, 0.98, l("#111318")},
        {lesson, {0.15, 0.525, 0.62, 0.07}, 27, 680, 1.08, l("#18212F")},
        {reminder, {0.15, 0.635, 0.60, 0.07}, 22, 540, 1.1, l("#526071")},
    });
}

// Entry point for all roles. Diagram, proof, transition and closing are handed on to the function
// below; the others are built here. The heading does not come from one place: hook and value have
// their own headline functions, while the remaining roles use frameworkTitle.
void applyFrameworkRoleVisualDefaults(Slide& slide, const Project& project,
                                      const CarouselFrameworkSlideTemplate& slideTemplate,
                                      const CarouselFrameworkBrief& brief,
                                      const FrameworkAccentPalette& c)
{
    const auto panelStroke = l("#2A303A");
    switch (slideTemplate.role) {
    case SlideRole::diagram:
    case SlideRole::proof:
    case SlideRole::transition:
    case SlideRole::closing:
        applyFrameworkSupportingRoleDefaults(slide, project, slideTemplate, brief, c);
        return;
    case SlideRole::hook:
        applyLook(
            slide, project, "#111318",
            {bar(c.hook),
             {{0.12, 0.505, 0.70, 0.235}, l("#171B24"), panelStroke, 0.002, 0.045, noShadow()}},
            {{"sparkles", 0.78, 0.16, 0.09, c.hook, 0.92}},
            hookValueCTAEditorialTextBlocks(
                l("HOOK"), hookValueCTAHeadline(slideTemplate, brief),
                {hookValueCTASupport(slideTemplate, brief), hookValueCTANote(slideTemplate, brief)},
                FrameworkDraftPalette::dark(c.hook)));
        return;
    case SlideRole::value: {
        const QString title = frameworkValueHeadline(slideTemplate, brief);
        applyLook(
            slide, project, "#FAFAF7",
            {bar(c.value),
             {{0.12, 0.505, 0.72, 0.235}, l("#FFFFFF"), l("#D7DEE8"), 0.002, 0.045, cardShadow()}},
            {{"lightbulb", 0.75, 0.18, 0.09, c.value, 0.90}},
            hookValueCTAEditorialTextBlocks(
                l("VALUE"), title,
                {hookValueCTASupport(slideTemplate, brief), hookValueCTANote(slideTemplate, brief)},
                FrameworkDraftPalette::light(c.value)));
        return;
    }
    case SlideRole::example: {
        // The right card takes its fill and stroke from the palette and the left one stays grey,
        // so the accent marks the second card. Its text and its badge both use c.proof to match.
        applyLook(
            slide, project, "#FFFFFF",
            {{{0.08, 0.44, 0.39, 0.28}, l("#F1F3F5"), l("#D9DEE5"), 0.002, 0.08, cardShadow()},
             {{0.53, 0.44, 0.39, 0.28}, c.afterFill, c.afterStroke, 0.002, 0.08, cardShadow()}},
            {{"target", 0.38, 0.49, 0.045, l("#7A8492"), 0.78},
             {"badge-check", 0.83, 0.49, 0.045, c.proof, 0.82}},
            hookValueCTAExampleTextBlocks(
                frameworkTitle(slideTemplate, brief), hookValueCTASupport(slideTemplate, brief),
                hookValueCTAExampleCards(slideTemplate, brief), c.example, c.proof));
        return;
    }
    case SlideRole::practicalInfo: {
        // Only the height varies between the three rows. The icons sit 0.035 below each row's top,
        // for example 0.445 in the row at 0.41.
        const auto row = [&](double y) {
            return ShapeSpec{{0.08, y, 0.84, 0.12}, l("#FFFFFF"), c.lightStroke, 0.002, 0.06,
                             cardShadow()};
        };
        // A step's number stays in the heading beside the goal ("Step 2: How to ..."), so the
        // steps of one tutorial never show the same heading.
        const QString title = frameworkTitle(slideTemplate, brief);
        // Kept in a variable because the title may still be resized before the list is moved into
        // applyLook. That step reaches the title as blocks[1], so it has to remain the builder's
        // second row. The size drops from 62 to 52 only if the template is an item and the goal is
        // not blank.
        QList<TextBlock> blocks = hookValueCTAPracticalTextBlocks(
            l("PRACTICAL INFO"), title, hookValueCTASupport(slideTemplate, brief),
            hookValueCTAPracticalSteps(slideTemplate, brief), c.practical);
        // The longer heading of a step beside a goal is set smaller, so that it keeps to two
        // lines above the caption.
        if (frameworkItemTitle(slideTemplate) && present(brief.goal))
            blocks[1].style.fontSize = 52;
        applyLook(slide, project, "#F4F7FA", {row(0.41), row(0.57), row(0.73)},
                  {{"target", 0.115, 0.445, 0.036, c.practical, 0.82},
                   {"lightbulb", 0.115, 0.605, 0.036, c.practical, 0.82},
                   {"arrow-right", 0.115, 0.765, 0.036, c.practical, 0.82}},
                  std::move(blocks));
        return;
    }
    case SlideRole::cta: {
        // The panel for the reason and the button are separate shapes; only the button carries
        // this shadow. The arrow, at 0.59 to 0.64, lies on the button, which spans 0.12 to 0.68. A
        // blank offer still gives the button a text, "Take the next step".
        const ShapeShadow buttonShadow{l("#000000"), 0.22, 0.018, 0.006, 0.006};
        applyLook(slide, project, "#111318",
                  {bar(c.cta),
                   {{0.12, 0.49, 0.66, 0.13}, l("#171B24"), panelStroke, 0.002, 0.04, noShadow()},
                   {{0.12, 0.66, 0.56, 0.09}, c.cta, l("#0B0E13"), 0.002, 0.045, buttonShadow}},
                  {{"arrow-right", 0.59, 0.685, 0.05, l("#111318"), 1}},
                  hookValueCTACTATextBlocks(
                      frameworkTitle(slideTemplate, brief),
                      normalizedBriefValue(brief.offer).value_or(l("Take the next step")),
                      hookValueCTACTAReason(brief), c.cta));
        return;
    }
    }
}

// Handles the four roles passed on above and can also be called directly: for another role it
// returns before anything is written, so the slide stays as it was.
void applyFrameworkSupportingRoleDefaults(Slide& slide, const Project& project,
                                          const CarouselFrameworkSlideTemplate& slideTemplate,
                                          const CarouselFrameworkBrief& brief,
                                          const FrameworkAccentPalette& c)
{
    const SlideRole role = slideTemplate.role;
    if (role != SlideRole::diagram && role != SlideRole::proof && role != SlideRole::transition &&
        role != SlideRole::closing)
        return;
    const QString title = frameworkTitle(slideTemplate, brief);
    // May hold fewer lines than a look has places for, which is why the calls below read it
    // through lineAt and never by a bare index.
    const QStringList lines =
        frameworkVisibleSupportLines(slideTemplate, frameworkCaption(slideTemplate, brief), brief);
    switch (role) {
    case SlideRole::proof:
        applyLook(
            slide, project, "#FAFAF7",
            {bar(c.proof),
             {{0.12, 0.49, 0.72, 0.25}, l("#FFFFFF"), c.lightStroke, 0.002, 0.045, cardShadow()}},
            {{"badge-check", 0.76, 0.18, 0.08, c.proof, 0.86}},
            frameworkProofTextBlocks(title, lineAt(lines, 0), lineAt(lines, 1), c.proof));
        return;
    case SlideRole::diagram: {
        const auto card = [&](double x) {
            return ShapeSpec{{x, 0.43, 0.38, 0.26}, l("#FFFFFF"), l("#D7DEE8"), 0.002, 0.07,
                             cardShadow()};
        };
        applyLook(slide, project, "#F4F7FA",
                  {card(0.08),
                   card(0.54),
                   {{0.47, 0.54, 0.06, 0.025}, c.diagram, std::nullopt, 0, 0.012, noShadow()}},
                  {{"target", 0.37, 0.49, 0.045, c.diagram, 0.78},
                   {"lightbulb", 0.83, 0.49, 0.045, c.diagram, 0.78}},
                  frameworkDiagramTextBlocks(title, lineAt(lines, 0),
                                             lineAt(lines, 1, l("Option A")),
                                             lineAt(lines, 2, l("Option B")), c.diagram));
        return;
    }
    case SlideRole::transition:
        applyLook(
            slide, project, "#111318",
            {bar(c.transition),
             {{0.12, 0.52, 0.70, 0.18}, l("#171B24"), l("#2A303A"), 0.002, 0.045, noShadow()}},
            {{"arrow-right", 0.76, 0.18, 0.08, c.transition, 0.90}},
            frameworkTransitionTextBlocks(title, lineAt(lines, 0), lineAt(lines, 1), c.transition));
        return;
    // Uses the proof accent for its bar, badge and label, so a change to that colour shows on
    // closing slides as well.
    case SlideRole::closing:
        applyLook(
            slide, project, "#F4F7FA",
            {bar(c.proof),
             {{0.12, 0.49, 0.72, 0.23}, l("#FFFFFF"), c.lightStroke, 0.002, 0.045, cardShadow()}},
            {{"badge-check", 0.76, 0.18, 0.08, c.proof, 0.86}},
            frameworkClosingTextBlocks(title, lineAt(lines, 0), lineAt(lines, 1), c.proof));
        return;
    // Not reached, since the check at the top lets through only the four roles above.
    default:
        return;
    }
}

} // namespace ProjectMutations
