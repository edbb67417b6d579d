#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "model/CarouselFramework.h"
#include "model/TextBlock.h"

// The texts of a slide generated from a framework: fixed sentences filled with the brief's
// fields, each field trimmed and its inner white space collapsed, with fixed phrases for fields
// left blank. An empty brief falls back to the template's own title and caption.
namespace ProjectMutations {

// Trimmed, every inner run of white space and line breaks one blank; none when nothing is left.
std::optional<QString> normalizedBriefValue(QStringView text);

// The template's title when it names one of several like slides of a framework ("Step 2",
// "Item 1", "Option A"); none otherwise. Such a slide keeps its item in the heading and its own
// caption in the body next to the brief's sentences, or the like slides would read alike.
std::optional<QString> frameworkItemTitle(const CarouselFrameworkSlideTemplate& slideTemplate);
// Which of several like slides the template is, from 0 ("Step 1", "Item 1", "Option A").
std::optional<int> frameworkItemIndex(const CarouselFrameworkSlideTemplate& slideTemplate);
// The sentence of a body line, led by the template's own caption on an item's slide.
QString frameworkItemBody(const CarouselFrameworkSlideTemplate& slideTemplate,
                          const QString& sentence);
QString frameworkTitle(const CarouselFrameworkSlideTemplate& slideTemplate,
                       const CarouselFrameworkBrief& brief);
// The slide's own title, as the slide list shows it: the heading, except that a step of a
// tutorial or an item of a list, where the heading would repeat the brief on every one ("Step 2:
// <goal>"), is titled by what it stands for ("Step 2: Take the first action").
QString frameworkSlideTitle(const CarouselFrameworkSlideTemplate& slideTemplate,
                            const CarouselFrameworkBrief& brief);
std::optional<QString> frameworkCaption(const CarouselFrameworkSlideTemplate& slideTemplate,
                                        const CarouselFrameworkBrief& brief);
QStringList frameworkSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                  const std::optional<QString>& caption,
                                  const CarouselFrameworkBrief& brief);
QStringList frameworkVisibleSupportLines(const CarouselFrameworkSlideTemplate& slideTemplate,
                                         const std::optional<QString>& caption,
                                         const CarouselFrameworkBrief& brief);
QString audienceAndGoalSentence(const std::optional<QString>& audience,
                                const std::optional<QString>& goal, const QString& fallback);

QString hookValueCTAHeadline(const CarouselFrameworkSlideTemplate& slideTemplate,
                             const CarouselFrameworkBrief& brief);
// The heading of a value slide: a phrase from the brief, or, for one of several items of a
// list, the item and what it stands for ("Item 2: The overlooked pick"), so that no two items
// share a heading.
QString frameworkValueHeadline(const CarouselFrameworkSlideTemplate& slideTemplate,
                               const CarouselFrameworkBrief& brief);
QString hookValueCTASupport(const CarouselFrameworkSlideTemplate& slideTemplate,
                            const CarouselFrameworkBrief& brief);
QString hookValueCTANote(const CarouselFrameworkSlideTemplate& slideTemplate,
                         const CarouselFrameworkBrief& brief);
QString hookValueCTAAfterExample(const CarouselFrameworkBrief& brief);

// The two cards of an example slide: before and after, or an option's strength and its cost.
struct FrameworkExampleCards
{
    QString leftLabel, rightLabel, left, right;
    bool operator==(const FrameworkExampleCards&) const = default;
};
FrameworkExampleCards hookValueCTAExampleCards(const CarouselFrameworkSlideTemplate& slideTemplate,
                                               const CarouselFrameworkBrief& brief);
// Always three; each step of a tutorial has its own.
QStringList hookValueCTAPracticalSteps(const CarouselFrameworkSlideTemplate& slideTemplate,
                                       const CarouselFrameworkBrief& brief);
QString hookValueCTACTAReason(const CarouselFrameworkBrief& brief);

// The framework layouts' text style: the default font and no letter spacing.
TextStyle frameworkTextStyle(double size, double weight, double lineHeight, QString color,
                             TextAlignment alignment = TextAlignment::leading);

// The style of the supporting line at that index (from 0).
TextStyle supportStyle(SlideRole role, qsizetype index);

} // namespace ProjectMutations
