#pragma once

#include <QString>

#include <optional>

#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/RichTextBlock.h"
#include "model/TextBlock.h"

// Operations on a slide's text and rich-text blocks. Creating operations return the new id, or
// none when the slide or source block is missing.
namespace ProjectMutations {

// Font size 12 ... 320, weight 100 ... 900, line height 0.6 ... 2.4, letter spacing -20 ... 80.
TextStyle limitedTextStyle(const TextStyle& style);

// Stores the block in place of the block with the id, under that id, with its frame normalised
// and the text limits applied.
void setTextBlock(const TextBlock& block, const QString& textBlockId, const QString& slideId,
                  ProjectEnvelope& envelope);
// "New text" in the default style, coloured to read on the slide's background.
std::optional<QString> appendTextBlock(const QString& slideId, ProjectEnvelope& envelope);
// A new text block with these words, as a paste of text adds it.
std::optional<QString> appendTextBlock(const QString& text, const QString& slideId,
                                       ProjectEnvelope& envelope);
// A copy offset by the duplicate offset; it joins no group.
std::optional<QString> duplicateTextBlock(const QString& id, const QString& slideId,
                                          ProjectEnvelope& envelope);
// Renumbers the kind's zIndex and prunes the groups even when no block has the id.
void deleteTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope);
// Replaces the text block by a rich-text block with the same text, style and placement. The new
// block takes the text block's place in the canvas order and in its groups.
std::optional<QString> convertTextBlockToRichTextBlock(const QString& id, const QString& slideId,
                                                       ProjectEnvelope& envelope);

void setRichTextBlock(const RichTextBlock& block, const QString& richTextBlockId,
                      const QString& slideId, ProjectEnvelope& envelope);
// The block under the id, with its frame normalised, the text limits applied to the base style
// and the runs, and canonical runs.
RichTextBlock normalizedRichTextBlock(const RichTextBlock& block, const QString& id,
                                      const Project& project);
std::optional<QString> appendRichTextBlock(const QString& slideId, ProjectEnvelope& envelope);
std::optional<QString> duplicateRichTextBlock(const QString& id, const QString& slideId,
                                              ProjectEnvelope& envelope);
void deleteRichTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope);

} // namespace ProjectMutations
