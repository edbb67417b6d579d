#include "model/SlideRole.h"

#include <QCoreApplication>

namespace {

const EnumRawEntry<SlideRole> kRoleTable[] = {
    {SlideRole::hook, "hook"},
    {SlideRole::value, "value"},
    {SlideRole::example, "example"},
    {SlideRole::diagram, "diagram"},
    {SlideRole::practicalInfo, "practical-info"},
    {SlideRole::proof, "proof"},
    {SlideRole::cta, "cta"},
    {SlideRole::transition, "transition"},
    {SlideRole::closing, "closing"},
};

const EnumRawEntry<SlideLayout> kLayoutTable[] = {
    {SlideLayout::cover, "cover"},     {SlideLayout::singleImage, "singleImage"},
    {SlideLayout::title, "title"},     {SlideLayout::splitFocus, "splitFocus"},
    {SlideLayout::collage, "collage"}, {SlideLayout::credits, "credits"},
};

const EnumRawEntry<SlideSourceType> kSourceTypeTable[] = {
    {SlideSourceType::local, "local"},
    {SlideSourceType::stock, "stock"},
    {SlideSourceType::generated, "generated"},
};

const EnumRawEntry<SlideLayoutPreset> kPresetTable[] = {
    {SlideLayoutPreset::cover, "cover"},
    {SlideLayoutPreset::noCaption, "noCaption"},
    {SlideLayoutPreset::background, "background"},
    {SlideLayoutPreset::collage2x2, "collage2x2"},
    {SlideLayoutPreset::editorialRibbon, "editorialRibbon"},
    {SlideLayoutPreset::editorial, "editorial"},
    {SlideLayoutPreset::splitFocus, "splitFocus"},
    {SlideLayoutPreset::caption, "caption"},
};

const char* const kRibbonStoryPreset = "ribbon-story";

} // namespace

QString rawValue(SlideRole role)
{
    return enumToRaw(kRoleTable, role);
}

std::optional<SlideRole> slideRoleFromRawValue(QStringView raw)
{
    return enumFromRaw(kRoleTable, raw);
}

QList<SlideRole> allSlideRoles()
{
    return enumAllCases(kRoleTable);
}

QString displayName(SlideRole role)
{
    switch (role) {
    case SlideRole::hook:
        return QCoreApplication::translate("SlideRole", "Hook");
    case SlideRole::value:
        return QCoreApplication::translate("SlideRole", "Value");
    case SlideRole::example:
        return QCoreApplication::translate("SlideRole", "Example");
    case SlideRole::diagram:
        return QCoreApplication::translate("SlideRole", "Diagram");
    case SlideRole::practicalInfo:
        return QCoreApplication::translate("SlideRole", "Practical Info");
    case SlideRole::proof:
        return QCoreApplication::translate("SlideRole", "Proof");
    case SlideRole::cta:
        return QCoreApplication::translate("SlideRole", "CTA");
    case SlideRole::transition:
        return QCoreApplication::translate("SlideRole", "Transition");
    case SlideRole::closing:
        return QCoreApplication::translate("SlideRole", "Closing");
    }
    return {};
}

QString rawValue(SlideLayout layout)
{
    return enumToRaw(kLayoutTable, layout);
}

std::optional<SlideLayout> slideLayoutFromRawValue(QStringView raw)
{
    return enumFromRaw(kLayoutTable, raw);
}

QList<SlideLayout> allSlideLayouts()
{
    return enumAllCases(kLayoutTable);
}

bool usesSlideCopy(SlideLayout layout)
{
    return layout == SlideLayout::cover || layout == SlideLayout::title ||
           layout == SlideLayout::credits;
}

bool supportsMultiPanel(SlideLayout layout)
{
    return layout == SlideLayout::splitFocus || layout == SlideLayout::collage;
}

QString rawValue(SlideSourceType sourceType)
{
    return enumToRaw(kSourceTypeTable, sourceType);
}

std::optional<SlideSourceType> slideSourceTypeFromRawValue(QStringView raw)
{
    return enumFromRaw(kSourceTypeTable, raw);
}

QList<SlideSourceType> allSlideSourceTypes()
{
    return enumAllCases(kSourceTypeTable);
}

QString rawValue(SlideLayoutPreset preset)
{
    return enumToRaw(kPresetTable, preset);
}

QString displayName(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::cover:
        return QCoreApplication::translate("SlideLayoutPreset", "Cover");
    case SlideLayoutPreset::noCaption:
        return QCoreApplication::translate("SlideLayoutPreset", "No Caption");
    case SlideLayoutPreset::background:
        return QCoreApplication::translate("SlideLayoutPreset", "Background");
    case SlideLayoutPreset::collage2x2:
        return QCoreApplication::translate("SlideLayoutPreset", "2x2 Collage");
    case SlideLayoutPreset::editorialRibbon:
        return QCoreApplication::translate("SlideLayoutPreset", "Editorial Ribbon");
    case SlideLayoutPreset::editorial:
        return QCoreApplication::translate("SlideLayoutPreset", "Editorial");
    case SlideLayoutPreset::splitFocus:
        return QCoreApplication::translate("SlideLayoutPreset", "Split Focus");
    case SlideLayoutPreset::caption:
        return QCoreApplication::translate("SlideLayoutPreset", "Caption");
    }
    return {};
}

std::optional<SlideLayoutPreset> slideLayoutPresetFromRawValue(QStringView raw)
{
    return enumFromRaw(kPresetTable, raw);
}

QList<SlideLayoutPreset> allSlideLayoutPresets()
{
    return enumAllCases(kPresetTable);
}

SlideLayout layout(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::cover:
        return SlideLayout::cover;
    case SlideLayoutPreset::noCaption:
    case SlideLayoutPreset::background:
        return SlideLayout::singleImage;
    case SlideLayoutPreset::collage2x2:
    case SlideLayoutPreset::editorialRibbon:
        return SlideLayout::collage;
    case SlideLayoutPreset::editorial:
        return SlideLayout::title;
    case SlideLayoutPreset::splitFocus:
        return SlideLayout::splitFocus;
    case SlideLayoutPreset::caption:
        return SlideLayout::credits;
    }
    return SlideLayout::cover;
}

qint64 defaultSpan(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::editorialRibbon:
        return 4;
    case SlideLayoutPreset::splitFocus:
        return 3;
    default:
        return 1;
    }
}

std::optional<QString> defaultCollagePreset(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::collage2x2:
        return QStringLiteral("classic-2x2");
    case SlideLayoutPreset::editorialRibbon:
        return QLatin1String(kRibbonStoryPreset);
    default:
        return std::nullopt;
    }
}

qint64 defaultCellCount(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::collage2x2:
        return 4;
    case SlideLayoutPreset::editorialRibbon:
        return 8;
    default:
        return 0;
    }
}

SlideLayoutPreset slideLayoutPresetFor(SlideLayout layout, SlideSourceType sourceType,
                                       const std::optional<QString>& collagePreset)
{
    switch (layout) {
    case SlideLayout::cover:
        return SlideLayoutPreset::cover;
    case SlideLayout::singleImage:
        return sourceType == SlideSourceType::generated ? SlideLayoutPreset::background
                                                        : SlideLayoutPreset::noCaption;
    case SlideLayout::title:
        return SlideLayoutPreset::editorial;
    case SlideLayout::splitFocus:
        return SlideLayoutPreset::splitFocus;
    case SlideLayout::collage:
        return collagePreset == QLatin1String(kRibbonStoryPreset)
                   ? SlideLayoutPreset::editorialRibbon
                   : SlideLayoutPreset::collage2x2;
    case SlideLayout::credits:
        return SlideLayoutPreset::caption;
    }
    return SlideLayoutPreset::cover;
}
