// The texts of the help pages. They describe this application as its menus and panels have it.
#include "BrelvoMac/Help/HelpCard.h"
#include "BrelvoMac/Help/HelpTopic.h"
#include "BrelvoMac/ReleaseInfo.h"

namespace {

using Card = HelpCard;
using Items = HelpCard::Items;

// Builds the first page of the sidebar as two cards: the way from opening a project to exporting
// it, then advice on planning a carousel. Like the other page helpers in this namespace it takes
// no input and keeps nothing between calls, so each call makes its cards again. It is the one
// helper here whose text is not wholly fixed, since one point contains a domain asked from
// BrelvoLinks during the call. The unnamed namespace keeps the name private to this source file;
// callers elsewhere get the page through HelpTopics::sections().
QList<HelpSection> quickStart()
{
    // The braces fill a QList<HelpSection> with Card values, which compiles only because a Card
    // converts to a HelpSection without a cast; an explicit conversion would be refused here. The
    // first card adds its points one at a time through item(), as one of them is a QString put
    // together at run time: arg() replaces %1 with the domain, and the full stop behind the marker
    // then closes the sentence. A further marker such as %2 would need its own argument, or it
    // would stay in the text. The second card has fixed points and passes them as one braced list.
    return {
        Card("First Project",
             "Start with a new .brelvo document or open an existing project. Select a slide, add "
             "content, refine it in the inspector, then preview and export.")
            .item(QStringLiteral("Use Help > Get Demo Project to download the official demo "
                                 "project from %1.")
                      .arg(BrelvoLinks::websiteDomain()))
            .item(QStringLiteral("Create or open a .brelvo project."))
            .item(QStringLiteral("Choose a slide in the sidebar."))
            .item(QStringLiteral("Use Slide > Create Slides from Framework... when you want a "
                                 "strategic draft before designing slide-by-slide."))
            .item(QStringLiteral("Use the Slide, Media, and Object menus to add slides, images, "
                                 "GIFs, stickers, shapes, icons, or text."))
            .item(QStringLiteral(
                "Use the inspector to refine layout, text, motion, and export settings."))
            .item(QStringLiteral(
                "Export carousel images, a selected PNG, or an MP4 from the Export menu."))
            .screenshot("02-demo-project-sidebar",
                        "The official demo project opened in Brelvo with its prepared slide "
                        "sequence."),
        Card("Design With Intent",
             "A carousel works best when every slide serves a clear reader journey. Define the "
             "goal first, then shape the sequence around a hook, progression, proof or "
             "explanation, and a closing takeaway or action.",
             {"Use frameworks when you want a strategic draft before visual polishing.",
              "Use repeated visual elements to make the carousel easier to scan and more "
              "recognizable.",
              "Promote proven object groups into components when they become part of the "
              "carousel's design language.",
              "Use Final Preview before export to verify the rendered result, not just the "
              "editable canvas."}),
    };
}

// Three shapes of card stand side by side here and can serve as patterns for new ones: points
// without a body, a body without points, and a body with points. The first two get their picture
// by chaining screenshot() onto the Card. A section has room for one picture, since HelpSection
// holds a single optional screenshot, so a second image needs a second card.
QList<HelpSection> workspace()
{
    // Window Areas passes nullptr as the body so that the braced list stays the third argument;
    // dropping it would put the list where the body belongs. Commas decide how many points there
    // are, since C++ joins neighbouring literals: the four literals in that list make three
    // points, because the Inspector text runs on into "controls." without a comma. A comma lost
    // between two points would merge them with no compiler error, and one added inside a sentence
    // would split it. The backticks in the Import Web Project body are plain characters of the
    // string.
    return {
        Card("Window Areas", nullptr,
             {"Sidebar: project overview, assets, credits, GIFs, and slide navigation.",
              "Canvas: the active slide or selected project destination.",
              "Inspector: detailed slide, media, text, shape, layout, motion, and export "
              "controls."})
            .screenshot("01-workspace-overview",
                        "The main workspace combines the slide sidebar, canvas, preview controls, "
                        "and inspector."),
        Card("Project Files",
             "Brelvo project files are designed to remain portable JSON documents. Imported media "
             "is managed with the document instead of hidden app-only state.")
            .screenshot("10-project-overview",
                        "The project overview summarizes the document setup and global publishing "
                        "choices."),
        Card("Import Web Project",
             "`Project > Import Web Project...` converts JSON exports created with the earlier web "
             "version of Brelvo into native .brelvo documents. The web version is an "
             "internal/pre-release tool and is not publicly available at this time.",
             {"Use this only if you already have a Brelvo web project JSON export.",
              "For normal work, create a new native document or open an existing .brelvo "
              "project."}),
    };
}

// Goes from the general commands to the presets and then to one preset in detail. Split Focus is
// named in the second card and is the subject of the third, so a new name for it has to be typed
// in both. The preset names are part of the sentence and are not read from a list of layouts, so a
// layout added to the program does not appear here by itself. The words "such as" keep the
// sentence true when there are more presets than the seven named.
QList<HelpSection> slides()
{
    // The number in a screenshot name is just a part of the base name and gives no order: 04 comes
    // before 03 on this page. Cards can therefore change places without renumbering, but a changed
    // base name has to match the picture resource it is looked up by. A literal that breaks off
    // inside a sentence ends with a space, as "organize the " does before "carousel.", because
    // joining literals adds nothing between them; without that space the reader would see
    // "thecarousel.".
    return {
        Card("Slide Commands",
             "Use the Slide menu or toolbar controls to grow and organize the "
             "carousel.",
             {"Add, duplicate, rename, reorder, or delete slides.",
              "Switch layout presets from Slide > Layout.",
              "Use safe area and panel joint guides when designing for social publishing."}),
        Card("Layout Presets",
             "Presets such as Cover, Caption, Background, Split Focus, Editorial, Editorial "
             "Ribbon, and 2x2 Collage define structure while keeping composition editable.")
            .screenshot("04-collage-editor", "Collage slides keep multiple images editable while "
                                             "preserving a predictable export frame."),
        Card("Split Focus Panoramas",
             "Split Focus is designed for wide images and panorama-style sequences. It can span "
             "several carousel panels while preserving motion continuity.",
             {"Use Split Focus for panoramic streets, architecture, landscapes, and other wide "
              "compositions.",
              "Tune the source image and motion settings to keep each panel visually connected."})
            .screenshot("03-split-focus-panorama",
                        "A wide city panorama split across carousel panels in the storyboard."),
    };
}

// The five cards lean on each other's wording. Strategic Basis names seven frameworks, and
// Research Sources backs each of them: five have one reference of their own, Problem / Fix shares
// one with Case Study, and Case Study has one more, which makes seven references. Adding or
// renaming a framework therefore means going through both cards. The six points of Optional Brief
// name the fields of the brief in the same way, and they hold only as long as the form has those
// fields.
QList<HelpSection> frameworks()
{
    // Research Sources is the one card in this source file built with reference(), which takes a
    // title, a detail and an address. Some addresses are split over two literals, and unlike prose
    // these pieces must join without a space: the first ends in a slash and the second begins with
    // the last part of the path. Each address uses https and names a host, as isOpenableHelpLink()
    // demands before the browser may get it; a plain http address would be turned down. Since the
    // address is what identifies a reference, the addresses within the card have to stay distinct.
    return {
        Card("Create Slides from Framework",
             "Use Slide > Create Slides from Framework... to generate a strategic draft from a "
             "documented carousel structure. Frameworks create normal editable slides with role "
             "metadata and role-aware starter text blocks; they are not locked visual templates.",
             {"Choose a framework by use case, such as education, problem/solution, comparison, "
              "tutorial, list, story, or proof.",
              "Use search and intent filters to narrow the catalog.",
              "Review the Use Case, Basis, and slide role sequence before creating slides.",
              "Brief placeholders change with the selected framework, and Use Example can fill a "
              "complete contextual sample brief.",
              "Create replaces an untouched new-project placeholder slide; otherwise it appends "
              "the framework after the selected slide.",
              "Generated slides use editable text blocks shaped for their role, such as hook "
              "promise, proof evidence, practical action, diagram labels, transition shifts, "
              "closing lessons, and CTA action.",
              "All frameworks use the shared role-based visual system: safe working margins, "
              "contrast, accent panels, proof cards, diagram cards, Lucide icon overlays, "
              "structured examples, action steps, closing cards, and CTA button drafts.",
              "Each framework applies a distinct premium marketing accent palette while keeping "
              "the same role-based slide presentation, so examples vary visually without "
              "becoming locked templates.",
              "Visible slide copy should read as starter content; editing guidance belongs in "
              "Overview recommendations and Help.",
              "Framework creation stays available without AI. Ovanti can later amplify the same "
              "framework with a validated editorial plan, while Brelvo keeps layout, safe zones, "
              "credits, preview, and export deterministic.",
              "After creation, edit each slide like any other Brelvo slide."}),
        Card("Optional Brief",
             "The Brief fields give the framework enough context to create more useful starter "
             "copy without using AI or network services. Empty briefs keep the original generic "
             "framework copy, while contextual examples show the kind of input each framework "
             "expects.",
             {"Topic: the subject or campaign the carousel is about.",
              "Audience: who the carousel is for.",
              "Goal: what the reader should understand, compare, solve, or achieve.",
              "Offer / CTA: the final action or offer to connect to the closing slide.",
              "Proof: the strongest result, data point, client fact, objection, or example "
              "available.",
              "Tone: the editorial voice to apply to the opening promise."}),
        Card("Strategic Basis",
             "Built-in frameworks are grounded in documented marketing, learning, UX, or "
             "case-study patterns rather than arbitrary slide recipes.",
             {"Hook / Value / CTA follows an AIDA-style attention, value, and action flow.",
              "Problem / Fix uses problem-solution and results-led case-study logic.",
              "Comparison supports buyer guidance and option-by-option decision support.",
              "Tutorial condenses instructional sequencing into a short how-to carousel.",
              "Compilation follows scannable list-content practice.",
              "Story uses context, tension, shift, result, and takeaway.",
              "Case Study uses context, strategy, execution, result, lesson, and action."}),
        Card("Plan and Refine",
             "Frameworks are a starting point for strategy, not a substitute for editorial "
             "judgment. The Carousel Plan keeps the audit compact so the sequence can be reviewed "
             "before visual design work.",
             {"Open Overview to review the compact Carousel Plan summary after creating a "
              "framework.",
              "Projects without assigned roles keep the role audit collapsed behind an optional "
              "planning summary.",
              "Check the structure metrics, then address any structural findings before refining "
              "individual slides.",
              "Use the editorial refinements summary to see how many slides still contain "
              "generic starter copy.",
              "Review short slide-level refinement labels for generic hooks, weak CTAs, "
              "placeholder proof, vague practical steps, and unspecific examples; hover a label "
              "for the full guidance.",
              "Use the Slide inspector to adjust roles when the content changes.",
              "Replace starter text with specific claims, examples, proof points, or "
              "instructions.",
              "Keep the final sequence focused enough for realistic social carousel usage."}),
        Card("Research Sources",
             "The initial framework catalog is grounded in external marketing, learning, UX, "
             "web-writing, and case-study references. These sources define the rationale for each "
             "framework family and are used as guardrails for future catalog changes.")
            .reference("EBSCO Research Starters - AIDA model",
                       "Supports the Hook / Value / CTA sequence through the classic attention, "
                       "interest, desire, and action hierarchy.",
                       "https://www.ebsco.com/research-starters/business-and-management/"
                       "aida-model")
            .reference("Utah State University - Gagne's 9 Events of Instruction",
                       "Supports Tutorial by grounding how-to carousels in attention, "
                       "objective-setting, content presentation, guidance, practice, and "
                       "transfer.",
                       "https://www.usu.edu/teach/help-topics/getting-started/"
                       "gagnes-nine-events-of-instruction")
            .reference("Johns Hopkins University - Writing for the Web",
                       "Supports Compilation with scannable web-writing guidance: front-loaded "
                       "value, short sections, and list-based structure.",
                       "https://brand.jhu.edu/writing-for-the-web/")
            .reference("Nielsen Norman Group - Comparison Tables",
                       "Supports Comparison as a decision-support pattern that aligns options and "
                       "exposes meaningful differences.",
                       "https://www.nngroup.com/articles/comparison-tables/")
            .reference("Nielsen Norman Group - UX Stories Communicate Designs",
                       "Supports Story by using audience context, evidence, and narrative "
                       "progression to make a design or lesson memorable.",
                       "https://www.nngroup.com/articles/ux-stories/")
            .reference("MarketingSherpa - B2B content marketing case study",
                       "Supports Problem / Fix and Case Study with challenge, campaign, customer "
                       "context, execution, and measurable result structure.",
                       "https://www.marketingsherpa.com/article/case-study/"
                       "b2b-content-marketing-case-study")
            .reference("Content Marketing Institute - Content marketing case study",
                       "Supports Case Study through methodology, channel comparison, results, "
                       "conclusions, and evidence-led learning.",
                       "https://contentmarketinginstitute.com/articles/"
                       "content-marketing-case-study/"),
    };
}

// Several facts on this page are told again in apiKeys(): which providers need a key of the user's
// own, that these keys are free for private use, and that they are kept in the desktop's secret
// store. Nothing ties the two texts together, so a change in how keys are handled has to be typed
// in both. The menu paths, such as Media > Import Image..., are typed by hand as well, and a
// renamed menu entry needs its new name written here.
QList<HelpSection> media()
{
    // Each of the five cards has a picture. The screenshot() call follows the closing bracket of
    // the Card, not that of the list, and its two arguments are the base name and the caption; the
    // caption may run over several literals, the base name is one. Where the call stands in the
    // chain does not decide where the picture appears, because a section keeps it in a field of
    // its own and the card shows it at the end. GIFs and Stickers and Credits stop after the body,
    // which leaves them without a list of points.
    return {
        Card("Import and Place Media",
             "Media assets stay under your control. Import what you need, place it deliberately, "
             "and keep optional Brelvo branding as a design choice rather than an export-time "
             "surprise.",
             {"Use Media > Import Image... to add local images to the selected slide.",
              "Use Media > Add GIF or Sticker... for animated or decorative overlays.",
              "Use Built-In Brand Assets when you want to support Brelvo or add a lightweight "
              "production credit on a final slide, recap, or credits area.",
              "Created with Brelvo badges are copied into the project only when inserted, then "
              "behave like normal media overlays.",
              "Provider credentials are saved from Settings in the desktop's secret store."})
            .screenshot("11-assets-manager",
                        "The Assets view keeps imported media visible and reusable across the "
                        "project."),
        Card("Stock Images",
             "Use configured providers to search for stock images directly from the app, then add "
             "selected results to the project.",
             {"Unsplash, Pexels, and Pixabay require their own free API keys for private use.",
              "Provider media should be reviewed in Credits before publishing."})
            .screenshot("12-stock-images", "Stock image search lets you browse configured "
                                           "providers from the Brelvo workspace."),
        Card("GIFs and Stickers",
             "GIPHY search can be used for animated GIFs and sticker-style overlays once a GIPHY "
             "API key is saved in Settings.")
            .screenshot("13-gif-stickers-GIPHY", "The GIPHY panel supports GIF and sticker "
                                                 "discovery for richer compositions."),
        Card("Credits", "When provider content is used, review the Credits view before publishing "
                        "or delivering exported work.")
            .screenshot("14-credits-stock-photos", "Credits collect provider attribution details "
                                                   "for stock media used in the project."),
        Card("Media Overlays",
             "Media objects can be placed as overlays and adjusted without changing the "
             "underlying project geometry.",
             {"Use overlays for secondary photos, stickers, and visual accents.",
              "Keep critical visual content inside the safe area when exporting for social "
              "platforms."})
            .screenshot("17-media-overlays",
                        "Media overlays can be positioned and styled from the inspector."),
    };
}

QList<HelpSection> icons()
{
    // The cards follow a component from the catalog to the slide, through editing, and on to
    // credits and export. Their wording keeps two kinds of storage apart, and an edit should not
    // blur them: favorites and recents are app preferences, while placed icons belong to the
    // slides and so to the project. The last card builds on this, since it derives credits from
    // the overlays in use; by that account a starred icon that is on no slide adds no credit. The
    // backticks around IconOverlay are characters of the body text.
    return {
        Card("Icons & Emojis Library",
             "The Icons & Emojis sidebar is a component catalog, not a media asset library. Icons "
             "and emojis are stored on slides as editable `IconOverlay` objects and do not appear "
             "in the project Assets list.",
             {"Lucide is the default library for new icon browsing and new icon overlays.",
              "SF Symbols offers a small catalog of 40 symbols, each drawn with an icon from the "
              "bundled open icon sets.",
              "Lucide, Heroicons, and Phosphor Icons are bundled vector component providers.",
              "Emoji uses the built-in Unicode Emoji 16.0 catalog as a component provider and "
              "renders with the bundled color emoji font.",
              "Material Symbols remains in source for later evaluation, but it is disabled for "
              "distribution and is not exposed in the sidebar.",
              "Favorites and recents are app preferences, so they persist across normal "
              "relaunches and app updates without changing project JSON."}),
        Card("Find and Place Components",
             "Use the provider picker, search field, and filter menu to narrow the active "
             "component library. Filters are provider-scoped, so each library only shows "
             "categories backed by components in that provider.",
             {"Double-click a component card or use Add to place it on the selected slide.",
              "Use Replace when an existing icon or emoji overlay is selected and should keep its "
              "current placement.",
              "Favorite frequently used components with the star button.",
              "Recent components are recorded when a component is added or used as a "
              "replacement."}),
        Card("Edit on Canvas",
             "Placed icons and emojis use the same canvas object system as text, shapes, and "
             "media overlays while keeping a proportional square footprint.",
             {"Move components directly on the canvas with live snapping.",
              "Resize components from canvas handles or the inspector Size control; width and "
              "height stay proportional.",
              "Use the inspector for library, component ID, opacity, rotation, shadow, position, "
              "visibility, lock state, and layer order.",
              "Use the Objects panel for exact row selection, custom names, layer order, "
              "visibility, lock state, and delete actions when a component sits in a dense slide "
              "stack.",
              "Color is available for monochrome and vector icon providers; emoji keeps its own "
              "color glyph.",
              "Icons and emojis participate in multi-selection, group movement, alignment, "
              "distribution, duplication, delete, lock, unlock, and layer commands."}),
        Card("Credits and Export",
             "Icon and emoji overlays render through the deterministic preview/export pipeline "
             "and contribute provider attribution to the Credits workflow.",
             {"Provider, license family, and stable component identifier are derived from used "
              "overlays.",
              "Icon component credits stay separate from stock media and GIPHY credits.",
              "Preview and export use the same icon overlay image renderer for all providers.",
              "Emoji components are fitted by their visible glyph bounds, so the Size control maps "
              "to the visible emoji footprint rather than font metrics."}),
    };
}

// Tells the reader why keys are needed, where to enter them and how to look after them. The links
// to the sign-up pages are not made here: no card calls reference(), and the titles and addresses
// of those links come from APIKeyHelpProviders. Its four providers are the same four that these
// cards name, so a fifth would need a point in the second card and a variable in the environment
// point besides its enum entry. The code only describes how keys are handled; it reads no key and
// no environment variable itself.
QList<HelpSection> apiKeys()
{
    // The last point of the first card states which key wins: one set in the environment is used
    // in place of the saved one. Its variable names must be spelled exactly, since readers will
    // copy them. One ends in ACCESS_KEY and three in API_KEY, which fits the second card, where a
    // single provider asks for an Access Key. That card puts four points on two source lines, so
    // commas and not line breaks separate them. The last card shows the reverse: its body is two
    // literals without a comma, and a comma there would make the second half a third argument.
    return {
        Card("Required for Provider Features",
             "Stock search and GIF search require your own provider API keys. Without the "
             "relevant key, that provider's search or download feature cannot be used.",
             {"These API keys are free for private use, subject to each provider's terms and rate "
              "limits.",
              "Creating them is recommended because it unlocks stock image, GIF, and sticker "
              "search without adding any Brelvo subscription cost.",
              "Unsplash, Pexels, and Pixabay keys are used for stock image search.",
              "A GIPHY key is used for GIF and sticker search.",
              "Keys are stored in the desktop's secret store, not inside Brelvo project files.",
              "A key set in the environment (GIPHY_API_KEY, UNSPLASH_ACCESS_KEY, PEXELS_API_KEY "
              "or PIXABAY_API_KEY) is used instead of the saved one."}),
        Card("Where to Enter Keys",
             "Open Edit > Settings... > API Keys, paste each provider key, then click Save.",
             {"Unsplash: paste the Access Key.", "Pexels: paste the API Key.",
              "Pixabay: paste the API Key.", "GIPHY: paste the API Key."})
            .screenshot("07-api-keys-settings",
                        "API keys are entered in Settings and kept in the desktop's secret store."),
        Card("Keep Keys Private", "Do not share API keys, commit them to source control, or paste "
                                  "them into project notes."),
    };
}

// Covers work with objects on the canvas in ten cards, the most of the pages built here, going
// from the kinds of object to selecting, arranging, snapping and commands. Several rules are told
// in more than one card and have to stay in agreement. That locked objects can stay selected but
// do not move stands under Multi-Selection, Align and Distribute; the minimum of three objects
// stands under Multi-Selection and Distribute; the use of visual bounds for rotated objects stands
// under Align and Rotation and Bounds. Before changing a rule in one card, search the whole
// function for it.
QList<HelpSection> textObjects()
{
    // The example in the Distribute card can be checked by hand: the ends at 10% and 80% stay, the
    // 70 between them is halved into two steps of 35, and the middle object goes from 25% to 45%.
    // New numbers need the same sum. It also shows why three objects are the minimum, as two leave
    // none in between to move. The Align names look crossed but agree: Horizontal Centers concerns
    // positions along X, so the shared line is a vertical one, and Vertical Centers is the
    // reverse. Object Commands passes nullptr to keep its list in third place.
    return {
        Card("Text Blocks",
             "Use text objects for editable slide copy, callouts, labels, and typographic "
             "accents. Plain text blocks stay simple; rich text blocks preserve inline runs and "
             "use the same canvas object controls as shapes, icons, and media overlays.",
             {"Add Text Block creates mono-style copy. Add Rich Text Block creates a rich text "
              "object that can move, resize, lock, hide, duplicate, reorder, and export like other "
              "canvas objects.",
              "Open View > Objects Panel to select a text row, give it a custom name, adjust layer "
              "order, toggle visibility or lock state, and delete it without hunting through "
              "canvas overlaps.",
              "New text objects choose a readable base color from the current slide background. "
              "Existing text is not recolored automatically if the background changes later.",
              "Rich text blocks use frame-based placement, while snap guides align to measured "
              "visual text bounds for more accurate centering.",
              "Use Edit on Canvas from the Text inspector to edit non-rotated rich text directly "
              "in context. The inline toolbar handles selected-range font, size, weight, italic, "
              "underline, color, and tracking.",
              "When canvas editing is not active, the inspector keeps typography and transform "
              "controls available while the Objects panel remains the fastest place for row-based "
              "selection, naming, visibility, lock, and ordering work.",
              "Mixed inline typography is summarized once. Choosing a new value applies it across "
              "the block text when existing inline runs would otherwise hide a default-style "
              "change.",
              "Convert an existing plain text block from Object > Convert to Rich Text when it "
              "should move onto the rich text object path."})
            .screenshot("16-text-blocks", "Text blocks and rich text blocks remain editable and "
                                          "are controlled from the text inspector."),
        Card("Shapes",
             "Use shapes for badges, frames, panels, arrows, decorative accents, masked photos, "
             "and stronger visual hierarchy. Shapes can be selected, moved, resized, rotated, "
             "locked, hidden, reordered, and styled from the inspector or managed from the "
             "Objects panel.",
             {"Shape frames are sized around the actual visual object so positioning and "
              "alignment stay precise.",
              "Use the Objects panel to select, rename, reorder, hide, lock, or delete shapes when "
              "they act as panels behind other content.",
              "Use Fill > Image to mask an existing Library image into the selected shape, then "
              "zoom in, zoom out, and adjust image focus.",
              "Rounded rectangles, circles, triangles, stars, arrows, and other shape kinds share "
              "the same canvas interaction model.",
              "Outline, fill, opacity, shadow, corner radius, and rotation controls remain "
              "deterministic in preview and export."}),
        Card("Icons and Emojis",
             "Use icons and emojis for reusable navigation cues, CTA markers, interface symbols, "
             "expressive markers, and small diagram accents. They are editable component overlays "
             "that render through the deterministic preview and export pipeline.",
             {"Add components from Object > Add Icon or the Icons & Emojis sidebar.",
              "Browse Lucide, SF Symbols, Heroicons, Phosphor Icons, and Emoji from the dedicated "
              "sidebar.",
              "Replace a selected component from the catalog without changing its current slide "
              "placement.",
              "Adjust library, component ID, proportional size, opacity, rotation, shadow, "
              "position, visibility, lock state, and layer order from the inspector.",
              "Use the Objects panel to select, rename, reorder, hide, lock, or delete icon and "
              "emoji overlays without changing libraries.",
              "Color applies to monochrome and vector icon providers; emoji keeps its own color "
              "glyph.",
              "Icons and emojis can be selected, moved, proportionally resized, aligned, "
              "distributed, duplicated, deleted, locked, and reordered with the same object "
              "commands as text, shapes, and media overlays."}),
        Card("Selecting Objects",
             "The canvas and Objects panel use one shared selection system for text, shapes, "
             "icons, and media overlays. This keeps object commands, inspectors, drag behavior, "
             "row selection, and keyboard commands aligned.",
             {"Click an object to select it.",
              "Open View > Objects Panel and select a row when overlapping objects make direct "
              "canvas selection ambiguous.",
              "Press Escape or choose Object > Deselect Object to clear the active canvas "
              "selection.",
              "When objects overlap, repeated clicks at the same point cycle through the stacked "
              "objects.",
              "Use Object > Select Next Overlapping Object or Object > Select Previous "
              "Overlapping Object when a dense stack is hard to target.",
              "Use the Objects panel row name field to give selected objects stable names that "
              "also appear in inspector object pickers.",
              "Selected resize handles are prioritized over object body hits, so handles remain "
              "usable even when frames overlap."}),
        Card("Multi-Selection",
             "Ctrl-click or Shift-click canvas objects, or rows in the Objects panel, to build a "
             "multi-selection without creating a permanent group.",
             {"A dashed group frame shows the combined visual bounds of the selected objects.",
              "Use Objects panel row ranges to build an exact multi-selection before moving, "
              "aligning, distributing, grouping, or saving a project component.",
              "Drag any selected object to move all selected and unlocked objects together.",
              "Locked objects can remain selected as references, but they do not move with the "
              "group.",
              "Group movement snaps using the selected group's bounds and ignores the selected "
              "objects as snap targets.",
              "Rotation, Visible, Opacity, and Locked controls can be applied across selected "
              "text, shapes, icons, and media overlays.",
              "Use Object > Align to align selected and unlocked objects by visual edges or "
              "centers.",
              "Use Object > Distribute to distribute three or more selected and unlocked objects "
              "horizontally or vertically."}),
        Card("Align Selected Objects",
             "Use Object > Align with two or more objects selected on the canvas or in the "
             "Objects panel. Alignment uses visual bounds, so rotated text, shapes, icons, and "
             "media overlays align by what is visible on the canvas.",
             {"Left Edges aligns every selected and unlocked object to the leftmost selected "
              "visual edge.",
              "Horizontal Centers aligns every selected and unlocked object to the vertical center "
              "line of the selected group.",
              "Right Edges aligns every selected and unlocked object to the rightmost selected "
              "visual edge.",
              "Top Edges aligns every selected and unlocked object to the highest selected visual "
              "edge.",
              "Vertical Centers aligns every selected and unlocked object to the horizontal center "
              "line of the selected group.",
              "Bottom Edges aligns every selected and unlocked object to the lowest selected "
              "visual edge.",
              "Locked objects can stay selected as alignment references, but they are not "
              "moved."}),
        Card("Distribute Selected Objects",
             "Use Object > Distribute with three or more objects selected on the canvas or in the "
             "Objects panel to create even spacing between their visual centers.",
             {"Horizontally keeps the leftmost and rightmost selected objects in place, then moves "
              "selected and unlocked objects between them so their visual centers are evenly "
              "spaced on the X axis.",
              "Vertically keeps the topmost and bottommost selected objects in place, then moves "
              "selected and unlocked objects between them so their visual centers are evenly "
              "spaced on the Y axis.",
              "For example, three objects with horizontal centers near 10%, 25%, and 80% become "
              "evenly spaced near 10%, 45%, and 80%.",
              "If the objects are already evenly distributed on the chosen axis, the command may "
              "appear to do nothing.",
              "Locked objects can stay selected as distribution references, but they are not "
              "moved."}),
        Card("Rotation and Bounds",
             "Rotated text, shapes, icons, and media overlays use their visual rotated bounds for "
             "movement, snapping, inspector limits, and selection handles.",
             {"A rotated object can be moved close to canvas edges based on what is visible, not "
              "its unrotated box.",
              "Selection frames and handles stay aligned with the rendered object during "
              "rotation.",
              "Snap guides follow the live object or group position while dragging."}),
        Card("Snapping",
             "Snapping helps align canvas objects while moving and resizing. Use View > Snapping "
             "or the Project inspector's Guides section to turn it on or off for the app.",
             {"The snapping preference is local to the app and is not saved into project JSON.",
              "Hold Alt during a drag or resize to bypass snapping temporarily.",
              "Visible text, rich text, shapes, icons, and media overlays can all contribute snap "
              "references."}),
        Card("Object Commands", nullptr,
             {"Duplicate, lock, unlock, delete, reorder, and reset selected objects from the "
              "Object menu.",
              "Use the Objects panel for row-based selection, custom object names, layer "
              "reordering, visibility toggles, lock toggles, group creation, and quick object "
              "deletion.",
              "Use the inspector for typography, placement, opacity, effects, and object-specific "
              "adjustments.",
              "Deselect Object clears the active object selection without changing the slide.",
              "Multi-selection supports grouped movement, shared common properties, alignment, "
              "distribution, named groups, and project components.",
              "Right-click an object, or press the Menu key or Shift+F10 on the focused canvas, "
              "for Cut, Copy, Paste, Duplicate, Delete, arrange, Lock, Hide, Group, Save as "
              "Component, and Edit Text. A right-click on an object outside the selection "
              "selects it first; on the empty slide the menu offers Paste, Select All, the "
              "slide's Background, and its Layout. The Objects panel's row menu lists the same "
              "actions.",
              "Edit > Cut, Copy, and Paste (Ctrl+X, Ctrl+C, Ctrl+V) move objects with their "
              "groups, order, lock and visibility to another slide, window, or project; the "
              "photos they show come along. A paste onto the slide the objects were copied from "
              "lands a little to the right and down so the copy does not hide its original. "
              "Other programs receive a picture of the selection, and its words as text.",
              "Paste a screenshot or an image copied in a browser or file manager to import it "
              "into the Library, with the same checks as Import Image, as an image overlay in "
              "the middle of the slide. Pasted text becomes a text block. When the clipboard "
              "holds something Brelvo cannot use, Paste is disabled and says what it holds. "
              "In a text field or while editing rich text on the canvas, the keys cut, copy, "
              "and paste text as usual.",
              "Double-click an object, or select it and press Return, to edit it: rich text "
              "opens on the canvas with the caret where you clicked, a text block's words take "
              "the keyboard in the inspector's Text field, and a shape, icon, or media overlay "
              "opens its inspector section. Escape leaves editing.",
              "A new shape, icon, emoji, or text that would land exactly on an object of the "
              "same size is placed a step to the right and down, so that both can be seen and "
              "picked. Create Group is off, with the reason in its tooltip, when the selected "
              "objects already form one group."})
            .screenshot("15-creative-effects", "Creative effects can be applied to selected "
                                               "objects while keeping the render pipeline "
                                               "deterministic."),
    };
}

} // namespace

// Topics 9 to 15 are in HelpTopicTextsMore.cpp.
QList<HelpSection> helpSectionsOfLaterTopic(HelpTopic topic);

// Picks one builder by topic and hands its list back unchanged. Nothing is stored, so two calls
// for slides give two separate lists of three sections whose texts match pair by pair while their
// ids do not. Code that remembers a section by its id therefore has to keep the list the id came
// from, and must not look for it in a list fetched later. HelpSection has no == operator, so two
// pages are compared section by section with hasSameContent().
QList<HelpSection> HelpTopics::sections(HelpTopic topic)
{
    // Eight of the fifteen topics have a case of their own; the other seven, from
    // objectGroupsComponents to support, go to the default. The cases stand in the order of the
    // enum, which makes gaps easy to spot, but their order has no effect because each one returns.
    // Reordering the sidebar is a matter for the enum and not for this switch.
    switch (topic) {
    // HelpTopic is a scoped enum, so the enumerator quickStart and the function quickStart() can
    // share a name without a clash; the same holds for the seven pairs below. Each case must
    // return its list: a bare call would drop the result and let control run on into the next
    // case, which would show the Workspace page under Quick Start.
    case HelpTopic::quickStart:
        return quickStart();
    case HelpTopic::workspace:
        return workspace();
    case HelpTopic::slides:
        return slides();
    case HelpTopic::frameworks:
        return frameworks();
    case HelpTopic::media:
        return media();
    case HelpTopic::icons:
        return icons();
    case HelpTopic::apiKeys:
        return apiKeys();
    // The last topic whose page is built by a helper above. A case and its helper belong together:
    // if the case is removed, the topic still compiles but takes the default branch, and
    // helpSectionsOfLaterTopic() then has to supply its sections. A new helper must be declared
    // before this function, since the names are looked up from here.
    case HelpTopic::textObjects:
        return textObjects();
    // Takes each topic that has no case above; preview, for example, matches none of them and is
    // passed on. The default also silences the usual compiler warning about enumerators missing
    // from a switch. A topic newly added to HelpTopic therefore compiles with no change here and
    // arrives at helpSectionsOfLaterTopic(), so adding one means deciding where its sections are
    // built and not waiting for the compiler to ask.
    default:
        // The topic goes on as it came, and the called function makes its own choice by it. Its
        // declaration stands after the unnamed namespace has closed, and it has to stay outside:
        // declared within, the name would mean a different function, private to this source file
        // and without a body, and the program would not build. For the same reason the name and
        // the parameter type must match the definition, because the linker pairs the two by them.
        return helpSectionsOfLaterTopic(topic);
    }
}
