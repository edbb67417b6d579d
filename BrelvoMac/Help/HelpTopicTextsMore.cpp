// The texts of the later help pages: components, preview, motion, export, phones, privacy and
// support.
#include "BrelvoMac/Help/HelpCard.h"
#include "BrelvoMac/Help/HelpTopic.h"
#include "BrelvoMac/ReleaseInfo.h"

namespace {

using Items = HelpCard::Items;
using T = SlideTransition;

// Builds one help page section from literal text; the other builders in this namespace go through
// it. The arguments are positional, so a card with a screenshot but no bullets has to pass an
// empty {} for items, as support() does. body has no default: a card without a paragraph passes
// nullptr explicitly, as the Export Types card does. When both trailing arguments are left out,
// the section gets an empty bullet list and no screenshot.
HelpSection card(const char* title, const char* body, Items items = {},
                 std::optional<HelpScreenshot> screenshot = std::nullopt)
{
    // HelpCard takes the title, paragraph and bullets, and its result is converted to a
    // HelpSection here. The named local is needed because HelpCard is not given the screenshot;
    // that has to be set on the converted section afterwards.
    HelpSection section = HelpCard(title, body, items);
    // The assignment runs for cards without a picture too, so such a section ends up holding
    // nullopt. Moving is fine because screenshot is a by-value parameter that nothing reads after
    // this line.
    section.screenshot = std::move(screenshot);
    // Returned by value, so the caller owns an independent section and may still change it.
    // transitionCard(), phoneWorkflows() and support() rely on this to fill in fields that card()
    // has no parameter for.
    return section;
}

// Makes a card whose bullets are derived from a list of transitions instead of being written out
// by hand. The caller supplies the title, the paragraph and the members of the family;
// SlideTransitionHelp supplies the bullets. The list is only read during the call, so passing a
// braced temporary, as transitions() does, is fine.
HelpSection transitionCard(const char* title, const char* body,
                           const QList<SlideTransition>& transitions)
{
    // Called with two arguments only, so the section starts with no bullets and no screenshot. The
    // next assignment therefore replaces an empty list and loses no text.
    HelpSection section = card(title, body);
    // This replaces the whole bullet list rather than adding to it, so a hand-written bullet for
    // such a card would have to be appended after this line. The wording for an individual effect
    // comes from SlideTransitionHelp and cannot be edited here; only which effects belong to the
    // card is decided in this file.
    section.items = SlideTransitionHelp::helpItems(transitions);
    // Since only items was touched, the title and paragraph are still those set through card(),
    // and the screenshot is still empty.
    return section;
}

// Returns seven cards in reading order: the idea first, then slide-local groups, the panel,
// project components, the choice of library, insertion and upkeep. The later cards use terms that
// the earlier ones introduce, such as named group and saved template, so moving a card up can
// leave its terms unexplained.
QList<HelpSection> objectGroupsComponents()
{
    // Adjacent string literals are joined with nothing between them, so each broken line has to
    // carry its own trailing space. The comma is what separates two bullets: dropping one after a
    // full sentence still compiles but fuses that bullet with the next. Some rules are told on
    // more than one card and must be changed together. That inserted or copied templates are not
    // linked to their source appears under Project Components and under Choose the Right Library,
    // and the limit on project media appears twice under Manage Components.
    return {
        card("Object Groups & Components",
             "The Objects panel turns Brelvo from a slide editor into a reusable creative system, "
             "an object workflow that tools made for social content rarely offer. Select and "
             "rename exact elements, build groups without breaking the design, promote "
             "compositions that work into project components, export those components to reuse "
             "or share them, and keep a Global library of proven objects ready for the next "
             "carousel. You experiment faster, produce more cleanly, and every strong badge, CTA, "
             "proof card, icon row, or branded detail can join a visual language you reuse."),
        card("Named Object Groups",
             "Object groups are slide-local editing metadata. They let a set of existing text, "
             "rich text, shape, media, and icon objects behave like a reusable editing selection "
             "without changing preview or export rendering.",
             {"Select two or more canvas objects, then use Create Group in the Objects panel or "
              "Object > Create Group to create a named group.",
              "Groups belong to the current slide. A new slide starts with no slide groups unless "
              "grouped objects are inserted there.",
              "Selecting a group restores its member objects as the active canvas "
              "multi-selection.",
              "Renaming a group changes only the slide-local group name.",
              "Deleting a group can remove only the group metadata, or remove the group and its "
              "member objects when you choose the destructive command.",
              "If a grouped object is deleted, Brelvo prunes invalid group references "
              "automatically."}),
        card("Objects Panel",
             "Open View > Objects Panel to inspect slide objects, manage slide groups, and use "
             "project or global components from a small tool window that stays beside the "
             "document window while you keep working on the canvas.",
             {"Use Objects to list text, rich text, shapes, icons, and media on the selected "
              "slide.",
              "Select an Objects row to select that object on the canvas.",
              "Ctrl-click Objects rows to toggle objects into the multi-selection; Shift-click to "
              "select a contiguous row range.",
              "When two or more valid rows are selected, use Create Group in Objects to create a "
              "named slide-local group without touching the canvas.",
              "Edit an Objects row name directly to save a custom object name in the project; "
              "inspector object pickers use the same name, and clearing it returns the row and "
              "picker to the automatic label.",
              "Drag Objects rows to reorder the global layer stack directly.",
              "Use an Objects row's forward and backward controls to reorder that object in the "
              "global layer stack shared by text, rich text, shapes, icons, and media.",
              "Use each Objects row's visibility, lock, and delete controls for quick layer-state "
              "edits and object removal.",
              "Use Groups to see named groups on the selected slide.",
              "Use Project to see reusable project components.",
              "Use Global to see app-level components that can be copied into the current "
              "project.",
              "The Groups scope is for existing groups: select, rename, duplicate, lock or unlock "
              "members, create a component, ungroup, or delete the group and its member objects.",
              "The Groups list is empty on a fresh slide until that slide owns named groups; "
              "create new groups from selected rows in Objects or from the Object menu.",
              "The Project list shows saved components even when the selected slide has no "
              "groups.",
              "The Global list is shared by the app and is not stored inside the current project "
              "file.",
              "Rows use visible boundaries and discreet direct actions so the panel scans like "
              "the inspector.",
              "In the Objects panel, the leading group target control only restores the named "
              "group selection on the canvas; it does not move the panel to another scope.",
              "Project and Global component details open directly below the selected row, so "
              "inspection stays visually attached to the component being reviewed.",
              "The Objects list is shown front-to-back and uses the same global layer order as "
              "canvas hit testing, preview, and export.",
              "When several projects are open, the panel follows the active document window and "
              "refreshes with that project's groups and components.",
              "The panel's window grows to fit visible groups or components when the screen has "
              "enough room, so scrollbars appear only when the list no longer fits a reasonable "
              "panel size.",
              "The panel keeps secondary commands in row or scope menus so it stays compact; use "
              "the Components sidebar when you want the richer management surface.",
              "Treat the panel as a compact companion for quick grouping, insertion, and copy "
              "actions while editing on the canvas.",
              "Insertion actions are disabled until a slide is selected."}),
        card("Project Components",
             "Components turn a good slide detail into a reusable piece of the carousel system. "
             "Build the badge, CTA, caption stack, proof card, icon-text row, or branded overlay "
             "directly on a slide first; once the composition proves useful, save its named group "
             "as a component so that future slides can start from that tested pattern.",
             {"Inserted components are not locked symbols: Brelvo creates fresh editable text, "
              "rich text, shape, icon, and media objects on the slide.",
              "Editing or replacing a saved component changes future insertions only, so existing "
              "slide designs remain stable.",
              "Multi-object insertion creates a new slide-local named group, making the inserted "
              "objects easy to move and manage together."}),
        card("Choose the Right Library",
             "Use Project, Global, and .brelvokit packages for different ownership scopes. The "
             "choice controls where the template lives, who can reach it, and how safely it "
             "travels.",
             {"Use Project for patterns that belong to the current carousel and should travel "
              "inside its .brelvo file.",
              "Use Global for your personal local toolkit across projects on this computer.",
              "Use .brelvokit export/import when you want a file-based workflow for moving "
              "selected templates between projects or sharing them with another Brelvo user.",
              "Global copies and imported packages become independent project templates; they "
              "are not live-linked to the source library or file."}),
        card("Insert Components",
             "Insertion is the moment a reusable idea becomes slide-specific. Start from the "
             "saved template, then adapt the copy, emphasis, color, or placement to the role of "
             "the current slide.",
             {"Click the plus button to insert at the component's saved template position.",
              "Use Insert Centered from the component action menu for a predictable centered "
              "placement.",
              "Drag a component from the Objects panel onto the canvas to insert it near the drop "
              "point.",
              "Double-click a component row to insert it quickly.",
              "After insertion, the new objects become the active canvas selection."}),
        card("Manage Components",
             "The Components sidebar is the review and maintenance surface. Use it to understand "
             "what a template contains, whether it is portable, and whether it should stay "
             "project-local, become global, or be exported as a package.",
             {"Open details directly below a selected component row to inspect the preview, "
              "local/imported status, origin, object list, fonts, icon providers, missing "
              "identifiers, and media-dependency warnings.",
              "Replace Template from Selected Group asks for confirmation and then replaces the "
              "saved component template with the currently selected named group.",
              "Rename, duplicate, delete, save to Global, export one component, or export the "
              "project component library from component rows and menus.",
              "For shared packages, prefer text, color or gradient shapes, and bundled icon "
              "providers. V1 packages intentionally reject project-media-dependent templates.",
              "Global saves use the same portability rule. If a component contains a media "
              "overlay or image-filled shape, Brelvo explains that it depends on project media and "
              "should stay project-local or be shared inside a full project.",
              "Import review surfaces conflicts, missing fonts, unavailable icon providers, "
              "missing identifiers, and blocked media dependencies before the project library "
              "changes."}),
    };
}

// Returns two cards, one on still previews and one on motion, each with its own screenshot. The
// split follows a rule stated in the first card: Final Preview covers still images only, so
// anything about timing or pans belongs to the second card.
QList<HelpSection> preview()
{
    // The bullets are the third argument of card() and the screenshot the fourth, so
    // helpScreenshot() has to stay after the closing brace of the bullet list. The number at the
    // start of a screenshot name does not follow the order of the cards: this page uses 05 and
    // then 18, while the export page uses 06 and the support page 09. Adding or moving a card
    // therefore does not call for renumbering. The inner quotes around ISO 100-style are escaped
    // so that they do not end the literal.
    return {
        card("Preview Modes",
             "Edit Preview draws a lighter version of the slide so the canvas stays responsive "
             "while you work. Final Preview runs the still-image export renderer for a faithful "
             "\"ISO 100-style\" view of the selected slide, final treatments such as sharpening "
             "included: use it to check each slide before export. Final Preview covers still "
             "images only; review video timing and motion with motion preview and MP4 export.",
             {"Use Edit Preview while arranging objects, copy, images, and layout details.",
              "Use Final Preview to inspect fixed-image quality before exporting carousel images "
              "or selected PNGs.",
              "Final Preview does not provide video playback or MP4 motion preview.",
              "When sidebars leave less room for the canvas, the storyboard header compacts its "
              "title and metadata so format, position, preview mode, and zoom controls stay "
              "readable.",
              "Use View > Guides for safe zones, thirds, and panel joints.",
              "Use View > Snapping to control canvas snapping globally.",
              "Use zoom commands to inspect details without changing project geometry."},
             helpScreenshot("05-motion-settings",
                            "Motion settings define how video previews and MP4 "
                            "exports move through the slide.")),
        card("Video Motion",
             "Use motion preview to validate pans, timing, and transitions before committing to "
             "an MP4 export.",
             {"Preview motion on split focus and panorama slides before export.",
              "Use the same motion settings for preview and video rendering to keep output "
              "predictable."},
             helpScreenshot("18-video-motion",
                            "Video motion preview helps verify pacing and pan continuity "
                            "before export.")),
    };
}

// Returns eight cards in two halves. The first four are hand-written advice and explanation made
// with card(). The last four are reference cards made with transitionCard(), one per family of
// effects. The general cards come first because the family paragraphs speak of Ken Burns being
// damped or attenuated, which makes sense only once the Ken Burns card has been read.
QList<HelpSection> transitions()
{
    // The four families name 11, 12, 18 and 11 transitions, 52 in total, and no enumerator occurs
    // twice. A new SlideTransition value does not show up here by itself; it has to be added to
    // one of these lists. Choose the list by its paragraph, since that makes a claim about the
    // whole family. Pixelize, for example, sits with the fades because that paragraph names it as
    // the exception. The hand-written cards also mention effects by name, such as Blur Fade and
    // Fade Grays, so renaming or regrouping an effect means checking both halves.
    return {
        card("Photo Slideshow Craft",
             "Photo carousels usually feel strongest when the motion supports the images instead "
             "of competing with them. Start simple, then add variation only where the story needs "
             "it.",
             {"Use simple blends such as Dissolve, Fade, Blur Fade, or Fade Grays as the default "
              "language for photo-first sequences.",
              "Keep transition choices consistent across a set; one calm family often feels more "
              "premium than a different effect on every slide.",
              "Enable Ken Burns for single-photo slides to add camera movement without forcing "
              "the viewer to read a new layout.",
              "Use subtle Ken Burns scale and direction changes so faces, products, architecture, "
              "and horizon lines stay comfortable throughout the move.",
              "Reserve stronger transitions such as slides, wipes, squeeze, zoom, or pixelize for "
              "deliberate section changes or energetic moments.",
              "Choose an optional MP3 soundtrack that supports the overall tone of the carousel; "
              "Brelvo does not currently arrange individual slide durations to musical beats.",
              "Check the full motion preview before export; the best slideshow should feel "
              "continuous, with no visible pause before a dissolve and no Ken Burns restart after "
              "it."}),
        card("How Video Motion Is Rendered",
             "Brelvo renders MP4 motion frame by frame. Preview and export use the same project "
             "timing model, so slide durations, transition durations, panorama pans, Ken Burns "
             "motion, and optional MP3 muxing remain deterministic.",
             {"Opening Transition controls how the first slide appears before its hold frames.",
              "Default Exit Transition controls normal slide-to-slide boundaries and the final "
              "exit unless slide overrides are enabled.",
              "Slide Overrides can change entry, exit, duration, pan, and Ken Burns settings for a "
              "selected slide.",
              "Configured transition durations are authoritative. Quality tuning changes the "
              "curve inside the allocated frames, not the number of frames.",
              "Panorama slides use a continuous strip renderer so Split Focus and Editorial "
              "Ribbon movement does not pause at panel boundaries."}),
        card("Ken Burns",
             "Ken Burns is a still-frame camera motion effect for single-panel slides. It is "
             "separate from slide-to-slide transitions, but it can continue through transition "
             "frames so a slide does not freeze while it appears or exits.",
             {"Project-level Ken Burns is the default. A slide can inherit it, disable it, or "
              "override it with its own motion and scale.",
              "Auto motion resolves deterministically from the slide id, so repeated exports of "
              "the same project stay stable.",
              "Push In slowly zooms into the center; Pull Out starts closer and eases back.",
              "Left to Right, Right to Left, Top to Bottom, and Bottom to Top pan across a subtle "
              "overscan crop.",
              "Ken Burns is skipped for multi-panel panorama slides, where the dedicated panorama "
              "motion engine already controls movement.",
              "During transitions, Ken Burns motion is reduced by transition family when needed "
              "to avoid flicker, shimmer, double motion, or abrupt crop changes.",
              "During fade and dissolve handoffs, the outgoing slide finishes its Ken Burns path "
              "while the incoming slide starts its own path in the same transition frames.",
              "Fade and dissolve transitions keep their opacity curve but use one Ken Burns curve "
              "across the incoming transition and hold, so movement is visible before the slide "
              "is fully opaque without restarting afterward.",
              "The fade and dissolve curve is balanced so long middle slides keep visible Ken "
              "Burns motion for their outgoing transition instead of finishing the path before "
              "the handoff.",
              "Pixelize, squeeze, zoom, and spatial slide effects use stronger attenuation."}),
        card("Look-Blend Handoffs",
             "Fade, dissolve, blur fade, and fade grays transitions use a balanced Ken Burns "
             "handoff when motion is enabled. The transition is part of both slides' motion "
             "timeline, not a separate static blend.",
             {"The outgoing slide continues the final part of its Ken Burns path inside the "
              "dissolve instead of stopping before the handoff.",
              "The incoming slide starts its own Ken Burns path during the same blend, before it "
              "reaches full opacity or its final sharp/color state.",
              "The curve is tuned so long middle slides keep motion available for their outgoing "
              "dissolve while still showing visible movement during their incoming dissolve.",
              "Blur Fade, Blur Fade Standard, and Fade Grays inherit this handoff while "
              "preserving their own blur or tonal ramps.",
              "Pixelize stays more strongly damped because block-size changes are more likely to "
              "shimmer when combined with stronger camera motion.",
              "The configured transition duration is still authoritative; Brelvo changes only the "
              "progress curve inside those frames."}),
        transitionCard("Cuts, Fades, Blur, and Look Effects",
                       "These effects mainly change opacity, tone, blur, or quantization. They "
                       "are usually the safest family for continuous Ken Burns motion, except "
                       "Pixelize which is deliberately damped to avoid shimmer.",
                       {T::none, T::fade, T::fadeWhite, T::fadeFast, T::fadeSlow, T::fadeBlack,
                        T::blurFadeStandard, T::blurFade, T::dissolve, T::pixelize, T::fadeGrays}),
        transitionCard("Directional Wipes",
                       "Wipes reveal the next slide through a moving mask. Ken Burns is moderated "
                       "during these transitions so the image does not appear to slide too "
                       "strongly under the edge.",
                       {T::wipeLeft, T::wipeRight, T::wipeUp, T::wipeDown, T::wipeTopLeft,
                        T::wipeTopRight, T::wipeBottomLeft, T::wipeBottomRight, T::diagonalTopLeft,
                        T::diagonalTopRight, T::diagonalBottomLeft, T::diagonalBottomRight}),
        transitionCard("Slide, Push, Cover, Reveal, and Smooth Effects",
                       "These effects already move large parts of the frame. Ken Burns is "
                       "strongly attenuated during them to avoid visible double velocity.",
                       {T::slideLeft, T::slideRight, T::slideUp, T::slideDown, T::pushLeft,
                        T::pushRight, T::smoothLeft, T::smoothRight, T::smoothUp, T::smoothDown,
                        T::coverLeft, T::coverRight, T::coverUp, T::coverDown, T::revealLeft,
                        T::revealRight, T::revealUp, T::revealDown}),
        transitionCard("Center Masks, Crops, Zoom, and Squeeze",
                       "These effects reshape or transform the visible area. They use soft motion "
                       "curves and family-specific Ken Burns attenuation so the result stays "
                       "smooth rather than busy.",
                       {T::circleOpen, T::circleClose, T::circleCrop, T::rectCrop, T::verticalOpen,
                        T::verticalClose, T::horizontalOpen, T::horizontalClose, T::zoomIn,
                        T::squeezeHorizontal, T::squeezeVertical}),
    };
}

// The name carries the suffix because export is a C++ keyword and cannot name a function; the
// matching enumerator is spelled the same way. Returns three cards: which kinds of export exist,
// the MP4 settings in detail, and a closing note on consistency that has neither bullets nor a
// screenshot.
QList<HelpSection> exportTopic()
{
    // The first card passes nullptr as its body, so its content is the three bullets and the
    // screenshot. Preset names, the 30 FPS baseline and the dated source notes in the MP4 card are
    // plain literals. Nothing here reads them from the export settings, so a change to a preset
    // has to be carried into this text by hand. The long bullet of references is a single item
    // held together by semicolons; a comma between its fragments would split it into several
    // bullets.
    return {
        card("Export Types", nullptr,
             {"Export Carousel Images for publishing-ready image sets.",
              "Export Selected PNG for one selected slide.",
              "Export MP4 using project motion and audio settings."},
             helpScreenshot("06-export-mp4",
                            "The Export inspector controls MP4 rendering, dimensions, "
                            "timing, and output behavior.")),
        card("MP4 Encoding Details",
             "The MP4 Export inspector separates delivery settings from the carousel canvas. Use "
             "the Export Preset menu for Social High Quality, YouTube Upload Master, TikTok / "
             "Reels Upload Master, or Custom, then review the Encoding Details block before "
             "exporting.",
             {"Encoding Details shows the export preset, compression profile, container, video "
              "codec, H.264 profile, resolution, aspect ratio, frame rate, average bitrate, "
              "keyframe interval, color metadata, scan/chroma format, MP4 optimization, audio "
              "handling, and source reference.",
              "Choosing a platform preset applies its recommended 30 FPS baseline. Changing FPS "
              "manually switches the export preset to Custom.",
              "Brelvo exports upload masters with extra bitrate headroom for text, shapes, grain, "
              "gradients, icons, and motion.",
              "Upload platforms may re-encode MP4 files after upload, so the exported file is a "
              "high-quality source, not a guarantee of final platform playback bitrate.",
              "Current references: YouTube recommended upload encoding settings, accessed "
              "2026-05-28; YouTube three-minute Shorts policy dates 2024-10-15 for standard "
              "channels and 2025-12-08 for Official Artist Channels, accessed 2026-05-28; TikTok "
              "Auction In-Feed Ads, last updated March 2026, accessed 2026-05-28; Instagram Reel "
              "size and aspect ratios, accessed 2026-05-28."}),
        card("Output Consistency",
             "Preview and export share the same rendering model so final output remains "
             "predictable."),
    };
}

// Returns five cards on moving files between phone and computer. Unlike the other pages, two of
// them carry a list of references, which card() cannot take as an argument. Those two are
// therefore built first as named locals, completed, and then placed among the inline cards in the
// final list.
QList<HelpSection> phoneWorkflows()
{
    // Covers the way from iPhone to computer only; the way back has its own card in the list
    // below. The last bullet describes how HEIC and AVIF photos are imported, including the choice
    // between JPEG and PNG, so it has to change along with the import behaviour.
    HelpSection iphone = card(
        "iPhone to Computer",
        "An iPhone can hand its photos to this computer without any cloud account. For a few "
        "pictures, send them over the local network with LocalSend, installed on the iPhone and "
        "on the computer. For a larger shoot, connect the iPhone with a USB cable, allow the "
        "computer when the phone asks, and copy the originals from its photo folder with the "
        "file manager, or import them with a photo manager such as digiKam. Put the files in the "
        "project's media folder before adding them to Brelvo.",
        {"Use LocalSend for a few recent photos or videos: share them from the iPhone to the "
         "computer, save the received files, then import them into Brelvo.",
         "Use a USB cable for a direct wired transfer, for larger shoots, or when the phone "
         "should not send files over the network.",
         "Copy the selected originals or edited versions into the project folder before using "
         "them in Brelvo.",
         "HEIC and AVIF photos, as iPhones and many Android phones take them, are imported as "
         "they are: Brelvo turns each upright and stores it in the project as a JPEG at high "
         "quality with its colours, or as a PNG when it has transparent parts. A burst brings in "
         "the picture the phone shows for it. The original file is left untouched."});
    // Set here, before the return list is built, because that list copies the section. References
    // added to iphone after that point would not reach the page. Each helpReference() takes a
    // name, a short description and the target, in that order.
    iphone.references = {
        helpReference("LocalSend", "Local-network transfer between the iPhone and this computer.",
                      "https://localsend.org/"),
        helpReference("digiKam",
                      "Photo manager that imports pictures from a phone or camera over "
                      "USB.",
                      "https://www.digikam.org/"),
    };
    // This card covers both directions, since its second bullet describes sending exports back to
    // the phone. That is why Android has one card where the iPhone has two.
    HelpSection android = card(
        "Android with LocalSend",
        "For Android users, use LocalSend on both this computer and the phone for a simple "
        "local-network transfer. Install LocalSend on the computer and the Android phone, connect "
        "both devices to the same Wi-Fi network, open LocalSend on both devices, then send "
        "selected photos or videos from Android to the computer.",
        {"Save received Android photos or videos into the project folder before importing them "
         "into Brelvo.",
         "After exporting from Brelvo, send the exported image set or MP4 from the computer back "
         "to the Android phone with LocalSend.",
         "Store received files in a predictable folder such as Downloads, Pictures, or a "
         "project-specific folder, then select them from the social platform uploader.",
         "LocalSend is a good default when you want a cross-platform, local-network workflow "
         "without relying on cloud sync."});
    // A list with a single entry; the outer braces make the list and helpReference() makes its
    // element. LocalSend is also listed in the iPhone references with the same target but a
    // different description, so a changed target has to be edited in both places.
    android.references = {helpReference(
        "LocalSend",
        "Official LocalSend website with clients for Linux, Android, and other platforms.",
        "https://localsend.org/")};
    // The order of this list is the order of the returned sections: two general cards, then iPhone
    // to computer, computer to iPhone, and Android last. The two iPhone cards stand next to each
    // other so that they read as one round trip. The named sections are copied into the list,
    // since elements of a braced initializer cannot be moved out of it.
    return {
        card("Recommended Round Trip",
             "Most carousel projects start with photos captured on a phone and end with files "
             "that need to return to a phone for publishing. Keep one reliable round trip per "
             "device type so the original photos, Brelvo project, and final exported files stay "
             "easy to find.",
             {"Keep imported source photos and exported carousel files in predictable project "
              "folders on the computer.",
              "Use the same transfer method consistently during a project so you do not mix cloud "
              "copies, network transfers, and duplicate downloads.",
              "Export from Brelvo first, then send the final JPEG/PNG/MP4 files to the phone for "
              "Instagram, TikTok, YouTube, or another platform uploader."}),
        card("Why Use the Computer in the Middle",
             "Social content naturally begins and ends on a smartphone: the phone captures the "
             "photos, holds the social apps, and is often where the final post is published. "
             "Brelvo keeps that habit intact while moving the slower editorial work to a calmer, "
             "more visual desktop workspace.",
             {"Use the phone for capture and publishing, then use the computer for selection, "
              "sequencing, typography, spacing, and final quality checks.",
              "A larger canvas makes it easier to compare slides, see visual balance, read text "
              "at publishing size, and organize export files.",
              "Designing outside the social app removes the urgency of editing just before "
              "posting and keeps the carousel project reusable, reviewable, and easier to "
              "improve."}),
        iphone,
        card("Computer to iPhone for Publishing",
             "After exporting carousel images or an MP4 from Brelvo, send the final files back to "
             "the iPhone with the workflow that matches how you publish.",
             {"LocalSend: send the exported files from the computer to the iPhone, save them to "
              "the phone's photo library, then choose them from Instagram, TikTok, YouTube, or "
              "another social app.",
              "Cloud folder: place export folders in a cloud storage service that also has an "
              "iPhone app when you want the files in the iPhone Files app, especially for "
              "delivery folders or client-reviewed exports.",
              "Desktop upload: several platforms also accept uploads from a web browser on the "
              "computer, which skips the transfer for posts that do not need the phone."}),
        android,
    };
}

// Returns two cards that belong together: the first lists what stays on the computer, and the
// second names the cases where the network is used. A new feature that goes online affects both,
// because the second card says that access is needed only for configured provider workflows.
QList<HelpSection> privacy()
{
    // The two cards are opposites in form. The first has bullets and a nullptr body; the second
    // has a paragraph and leaves out the bullets, so it takes the empty default of card(). The
    // bullet on API keys is a statement about where the application stores them; nothing in this
    // function touches a key.
    return {
        card("Local-First Defaults", nullptr,
             {"Project files remain portable.",
              "API keys are stored in the desktop's secret store.",
              "Local Auto Reframe remains offline and deterministic.",
              "Final crop and render decisions are made locally."}),
        card("Network Features", "Network access is only needed for configured provider "
                                 "workflows such as stock search, GIF search, or media download."),
    };
}

// Returns a single card. It differs from the other pages in that its bullets are put together at
// run time from BrelvoLinks, so the site and the support handle are not spelled out a second time
// in the help text.
QList<HelpSection> support()
{
    // The empty braces stand in for the bullets so that the screenshot lands in the fourth
    // parameter. The bullets follow further down because they are joined from QString values,
    // while the title and paragraph passed to card() are plain C strings.
    HelpSection section =
        card("Where to Get Help",
             "Use the support links below for help, product updates, and support requests.", {},
             helpScreenshot("09-help-demo-project",
                            "The Help menu opens this guide, the support links, and the "
                            "demo project page directly."));
    // Fetched once and used for two bullets, so the website line and the demo page line show the
    // same domain.
    const QString host = BrelvoLinks::websiteDomain();
    // Replaces the empty list passed to card() above with three bullets, each a fixed label
    // followed by a value. The demo page is formed by appending a path to the domain: a host of H
    // gives H/demo-project. The slash belongs to the suffix, so a domain that ended in a slash
    // would show two of them.
    section.items = {QStringLiteral("Website: ") + host,
                     QStringLiteral("Instagram support: ") + BrelvoLinks::instagramHandle(),
                     QStringLiteral("Demo project page: ") + host +
                         QStringLiteral("/demo-project")};
    // The braces wrap the one section in a list, because helpSectionsOfLaterTopic() returns a
    // QList for every topic, including a page with just one card.
    return {section};
}

} // namespace

// The only function here outside the unnamed namespace, and so the one entry point other source
// files can link to. It maps a topic to its builder and returns the sections in display order.
// Each builder returns at least one section, so an empty list means that this function holds no
// text for the topic. The sections are built afresh on each call and nothing is cached, so a
// caller may change its copy freely, and one that needs the texts repeatedly pays for building
// them each time.
QList<HelpSection> helpSectionsOfLaterTopic(HelpTopic topic)
{
    // Each case returns directly, so there is no fall-through and no shared code after the switch.
    // A new page needs two edits: a builder in the namespace above and a case here. A builder
    // without a case is not reachable from outside this file.
    switch (topic) {
    case HelpTopic::objectGroupsComponents:
        return objectGroupsComponents();
    case HelpTopic::preview:
        return preview();
    case HelpTopic::transitions:
        return transitions();
    // The enumerator and the builder share one name, as in the other cases. The HelpTopic:: prefix
    // marks the topic, and the plain name followed by parentheses is the call.
    case HelpTopic::exportTopic:
        return exportTopic();
    case HelpTopic::phoneWorkflows:
        return phoneWorkflows();
    case HelpTopic::privacy:
        return privacy();
    // For this topic the result depends on more than literals: support() asks BrelvoLinks for the
    // domain and the handle on each call, so the bullets follow whatever those functions return at
    // that moment.
    case HelpTopic::support:
        return support();
    // Reached by each topic without a case above. Because a default is present, compilers usually
    // do not warn about an enumerator missing from the switch, so a forgotten case shows up only
    // as an empty result.
    default:
        // The empty braces make an empty QList, not an error, so a caller can test the result with
        // isEmpty() before using the first section.
        return {};
    }
}
