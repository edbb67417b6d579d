/*
 * Maps each framework to a fixed row of eleven colour strings. forFramework() picks the row and
 * palette() assigns it to the struct by position, so a colour's place in the row decides its role.
 */
#include "model/FrameworkAccentPalette.h"

namespace ProjectMutations {

namespace {

// Needs at least eleven strings in the order the struct declares its fields: c[0] becomes hook and
// c[10] lightStroke. A shorter row would index past the end of the list.
FrameworkAccentPalette palette(std::initializer_list<const char*> colors)
{
    QList<QString> c;
    for (const char* color : colors)
        c.append(QString::fromLatin1(color));
    return {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
}

} // namespace

FrameworkAccentPalette FrameworkAccentPalette::forFramework(CarouselFrameworkId id)
{
    // hook, value, example, proof, diagram, practical, transition, cta, afterFill, afterStroke,
    // lightStroke
    switch (id) {
    case CarouselFrameworkId::hookValueCTA:
        return palette({"#F4C542", "#2F6FED", "#2D3748", "#2F7D55", "#2F6FED", "#287456", "#8B5CF6",
                        "#C9F24D", "#EAF7EF", "#B9E2C7", "#CFE0D7"});
    case CarouselFrameworkId::problemFix:
        return palette({"#FF6B4A", "#00A6A6", "#314155", "#D97706", "#0EA5A4", "#0F766E", "#F97316",
                        "#34D399", "#ECFDF5", "#A7F3D0", "#BFE7DF"});
    case CarouselFrameworkId::comparison:
        return palette({"#7C3AED", "#2563EB", "#334155", "#0EA5E9", "#6366F1", "#0891B2", "#A855F7",
                        "#22D3EE", "#EEF2FF", "#C7D2FE", "#CBD5E1"});
    case CarouselFrameworkId::tutorial:
        return palette({"#2563EB", "#14B8A6", "#2F3A4A", "#16A34A", "#0284C7", "#0D9488", "#38BDF8",
                        "#2DD4BF", "#ECFDF5", "#99F6E4", "#BDE7DD"});
    case CarouselFrameworkId::compilation:
        return palette({"#D946EF", "#8B5CF6", "#3B344A", "#F59E0B", "#A855F7", "#7C3AED", "#E879F9",
                        "#FBBF24", "#FAF5FF", "#E9D5FF", "#DDD6FE"});
    case CarouselFrameworkId::story:
        return palette({"#F43F5E", "#A855F7", "#46313A", "#FB923C", "#EC4899", "#BE185D", "#C084FC",
                        "#FDBA74", "#FFF1F2", "#FECDD3", "#FBCFE8"});
    // Leaves the switch for the row below it, which also serves an id that matches no enumerator,
    // so a palette is returned on every path.
    case CarouselFrameworkId::caseStudy:
        break;
    }
    return palette({"#059669", "#0EA5E9", "#2F3D46", "#D97706", "#0284C7", "#047857", "#0F766E",
                    "#84CC16", "#F0FDF4", "#BBF7D0", "#BBE7D1"});
}

} // namespace ProjectMutations
