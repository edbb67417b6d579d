#include "export/PerformanceBenchmark.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using ID = PerformanceBenchmarkScenarioID;

PerformanceBenchmarkSnapshot renderOnly(double seconds)
{
    PerformanceBenchmarkSnapshot snapshot;
    snapshot.renderSeconds = seconds;
    return snapshot;
}

} // namespace

TEST(PerformanceBenchmarkGate, RegressionsAtAndAboveTheAllowedRatio)
{
    struct Case
    {
        double allowed, baseline, current;
        const char* message; // nullptr: no finding
    };
    const Case cases[] = {
        {0.25, 4.0, 5.0, nullptr},
        {0.25, 4.0, 5.04, "nominal-12 renderSeconds regressed by 26%, above the 25% gate."},
        {0.1, 2.0, 2.2, "nominal-12 renderSeconds regressed by 10%, above the 10% gate."},
        {0.1, 0.0, 9.0, nullptr},
        {0.1, 4.0, 1.0, nullptr},
        {-1, 4.0, 4.01, "nominal-12 renderSeconds regressed by 0%, above the 0% gate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const PerformanceBenchmarkGate gate(c.allowed);
        const auto findings = gate.evaluate(renderOnly(c.current),
                                            PerformanceBenchmarkScenario::scenario(ID::nominal12),
                                            renderOnly(c.baseline));
        if (!c.message) {
            EXPECT_TRUE(findings.isEmpty());
            continue;
        }
        ASSERT_EQ(findings.size(), 1);
        EXPECT_EQ(findings[0].severity, PerformanceBenchmarkGateSeverity::failure);
        EXPECT_EQ(findings[0].metric, u"renderSeconds");
        EXPECT_EQ(findings[0].message, QString::fromUtf8(c.message));
    }
}

TEST(PerformanceBenchmarkGate, MemoryLimitAloneDecidesWithoutABaseline)
{
    const PerformanceBenchmarkGate gate(0.1);
    struct Case
    {
        ID id;
        qint64 limit;
    };
    for (const Case& c : {Case{ID::nominal12, 550'000'000}, Case{ID::highRealistic20, 550'000'000},
                          Case{ID::stress30, 600'000'000}}) {
        const auto scenario = PerformanceBenchmarkScenario::scenario(c.id);
        SCOPED_TRACE(rawValue(c.id).toStdString());
        EXPECT_EQ(scenario.peakFootprintLimitBytes, c.limit);
        PerformanceBenchmarkSnapshot snapshot;
        snapshot.peakFootprintBytes = c.limit;
        EXPECT_TRUE(gate.passes(snapshot, scenario, std::nullopt)); // equal to the limit
        snapshot.peakFootprintBytes = c.limit + 1;
        EXPECT_FALSE(gate.passes(snapshot, scenario, std::nullopt));
    }
    PerformanceBenchmarkSnapshot snapshot;
    snapshot.peakFootprintBytes = 600'000'001;
    const auto findings =
        gate.evaluate(snapshot, PerformanceBenchmarkScenario::scenario(ID::stress30), std::nullopt);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings[0].message, u"stress-30 peak footprint 600000001 exceeds limit 600000000.");
}

TEST(PerformanceBenchmarkGate, SnapshotJsonKeepsOptionalKeysOptional)
{
    PerformanceBenchmarkSnapshot snapshot;
    snapshot.scenarioID = ID::highRealistic20;
    snapshot.exportSeconds = 12.5;
    snapshot.peakFootprintBytes = 900'000'000;
    const QJsonValue encoded = encodeJson(snapshot);
    EXPECT_FALSE(encoded.toObject().contains("renderSeconds"));
    EXPECT_EQ(encoded.toObject().value("scenarioID").toString(), u"high-realistic-20");
    EXPECT_EQ(decodeJson<PerformanceBenchmarkSnapshot>(encoded).value(), snapshot);

    EXPECT_FALSE(
        decodeJson<PerformanceBenchmarkSnapshot>(QJsonObject{{"renderSeconds", 1.0}}).hasValue());
    EXPECT_FALSE(decodeJson<PerformanceBenchmarkSnapshot>(QJsonObject{{"scenarioID", "nominal12"}})
                     .hasValue());
    for (const PerformanceBenchmarkScenario& scenario :
         PerformanceBenchmarkScenario::defaultScenarios())
        EXPECT_EQ(decodeJson<PerformanceBenchmarkScenario>(encodeJson(scenario)).value(), scenario);
}
