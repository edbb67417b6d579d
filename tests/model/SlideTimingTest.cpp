#include "model/SlideTiming.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(SlideTiming, ReadsOnlyWhatIsStoredAndWritesItBack)
{
    struct Case
    {
        const char* json;
        SlideTiming expected;
        const char* written;
    };
    const Case cases[] = {
        {"{}", {}, "{}"},
        {R"({"duration": 2.5})", {.duration = 2.5}, R"({"duration": 2.5})"},
        {R"({"duration": null, "panDuration": null})", {}, "{}"},
        {R"({"transition": "fade"})",
         {.transition = SlideTransition::fade},
         R"({"transition": "fade"})"},
        {R"({"entryTransition": "none", "entryTransitionDuration": 0, "panDirection": "rtl",
             "kenBurns": {"isEnabled": false, "motion": "pullOut", "scale": 1.05}})",
         {.entryTransition = SlideTransition::none,
          .entryTransitionDuration = 0.0,
          .panDirection = VideoPanDirection::rightToLeft,
          .kenBurns = KenBurnsSettings{false, KenBurnsMotion::pullOut, 1.05}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const SlideTiming timing = decodeJson<SlideTiming>(parsed(c.json)).value();
        EXPECT_EQ(timing, c.expected);
        EXPECT_EQ(encodeJson(timing), parsed(c.written ? c.written : c.json));
    }
}

TEST(SlideTiming, InvalidPresentValuesFail)
{
    const char* failing[] = {
        R"({"exitTransition": "Fade"})",        R"({"panDirection": "up"})", R"({"duration": "2"})",
        R"({"kenBurns": {"isEnabled": true}})", R"({"kenBurns": true})",
    };
    for (const char* json : failing) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<SlideTiming>(parsed(json)).hasValue());
    }
}

TEST(SlideTiming, MakeFallsBackForTheExitOnly)
{
    using enum SlideTransition;
    struct Case
    {
        SlideTiming given;
        SlideTiming expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{.transition = fade, .transitionDuration = 0.8},
         {.transition = fade,
          .transitionDuration = 0.8,
          .exitTransition = fade,
          .exitTransitionDuration = 0.8}},
        {{.transition = fade, .exitTransition = none},
         {.transition = fade, .exitTransition = none}},
        {{.transitionDuration = 1.2}, {.transitionDuration = 1.2, .exitTransitionDuration = 1.2}},
        {{.entryTransition = fade}, {.entryTransition = fade}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideTiming::make(c.given), c.expected);

    const SlideTiming withKenBurns{.kenBurns = KenBurnsSettings{}};
    EXPECT_NE(withKenBurns, SlideTiming{});
}
