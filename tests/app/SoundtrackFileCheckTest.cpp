#include "BrelvoMac/SoundtrackFileCheck.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/export/SoundFixtures.h"

// The check runs on a thread of its own and reports back on the window's thread, through the
// event loop the window keeps running meanwhile.
TEST(SoundtrackFileCheck, ReportsOnTheCallersThreadWhenTheFileIsDecoded)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("voice.mp3"));
    const QString wav = dir.filePath(QStringLiteral("voice (wav).mp3"));
    ASSERT_TRUE(SoundFixtures::write(mp3, SoundFixtures::silentMp3(400)));
    ASSERT_TRUE(SoundFixtures::write(wav, SoundFixtures::wav(SoundFixtures::speech(1, 22050, 1),
                                                             SoundFixtures::WavSamples::pcm16)));

    const struct
    {
        QString path;
        bool cancel;
        std::optional<QString> problem;
    } cases[] = {
        {mp3, false, std::nullopt},
        {wav, false,
         QStringLiteral("The soundtrack \u201c%1\u201d holds WAV audio, not MP3. Convert it to "
                        "MP3 to use it.")
             .arg(wav)},
        {mp3, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        SoundtrackFileCheck check(c.path);
        QSignalSpy finished(&check, &SoundtrackFileCheck::finished);
        if (c.cancel)
            check.cancel();
        // Long enough for a loaded machine; the wait ends when the check does.
        ASSERT_TRUE(finished.wait(120000));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0][1].toBool(), c.cancel);
        if (!c.cancel)
            EXPECT_EQ(finished[0][0].value<std::optional<QString>>(), c.problem);
    }
}
