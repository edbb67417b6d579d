#include "export/PerformanceBenchmark.h"

#include <cmath>

namespace {

const EnumRawEntry<PerformanceBenchmarkScenarioID> kScenarioIDs[] = {
    {PerformanceBenchmarkScenarioID::nominal12, "nominal-12"},
    {PerformanceBenchmarkScenarioID::highRealistic20, "high-realistic-20"},
    {PerformanceBenchmarkScenarioID::stress30, "stress-30"},
};

const EnumRawEntry<PerformanceBenchmarkGateSeverity> kSeverities[] = {
    {PerformanceBenchmarkGateSeverity::note, "note"},
    {PerformanceBenchmarkGateSeverity::failure, "failure"},
};

// Half away from zero; percentages beyond any sensible range are shown saturated.
QString roundedPercent(double ratio)
{
    const double percent = std::round(ratio * 100);
    if (!std::isfinite(percent) || std::fabs(percent) > 1e15)
        return percent < 0 ? QStringLiteral("-1000000000000000")
                           : QStringLiteral("1000000000000000");
    return QString::number(qint64(percent));
}

} // namespace

QString rawValue(PerformanceBenchmarkScenarioID id)
{
    return enumToRaw(kScenarioIDs, id);
}

std::optional<PerformanceBenchmarkScenarioID>
performanceBenchmarkScenarioIDFromRawValue(QStringView raw)
{
    return enumFromRaw(kScenarioIDs, raw);
}

QList<PerformanceBenchmarkScenarioID> allPerformanceBenchmarkScenarioIDs()
{
    return enumAllCases(kScenarioIDs);
}

QString rawValue(PerformanceBenchmarkGateSeverity severity)
{
    return enumToRaw(kSeverities, severity);
}

std::optional<PerformanceBenchmarkGateSeverity>
performanceBenchmarkGateSeverityFromRawValue(QStringView raw)
{
    return enumFromRaw(kSeverities, raw);
}

const QList<PerformanceBenchmarkScenario>& PerformanceBenchmarkScenario::defaultScenarios()
{
    using ID = PerformanceBenchmarkScenarioID;
    static const QList<PerformanceBenchmarkScenario> scenarios = {
        {ID::nominal12, 12, 1080, 1350, 30, 1000, 550'000'000},
        {ID::highRealistic20, 20, 1080, 1350, 30, 1000, 550'000'000},
        {ID::stress30, 30, 1080, 1350, 30, 1000, 600'000'000},
    };
    return scenarios;
}

PerformanceBenchmarkScenario
PerformanceBenchmarkScenario::scenario(PerformanceBenchmarkScenarioID id)
{
    for (const PerformanceBenchmarkScenario& scenario : defaultScenarios()) {
        if (scenario.id == id)
            return scenario;
    }
    return defaultScenarios().first();
}

PerformanceBenchmarkGate::PerformanceBenchmarkGate(double allowedRegressionRatio)
    : m_allowedRegressionRatio(allowedRegressionRatio >= 0 ? allowedRegressionRatio : 0)
{}

QList<PerformanceBenchmarkGateFinding>
PerformanceBenchmarkGate::regressionFindings(const QString& metric, std::optional<double> current,
                                             std::optional<double> baseline,
                                             PerformanceBenchmarkScenarioID scenarioID) const
{
    if (!current || !baseline || !(*baseline > 0))
        return {};
    const double ratio = (*current - *baseline) / *baseline;
    if (!(ratio > m_allowedRegressionRatio))
        return {};
    return {{PerformanceBenchmarkGateSeverity::failure, metric,
             rawValue(scenarioID) + u' ' + metric + QStringLiteral(" regressed by ") +
                 roundedPercent(ratio) + QStringLiteral("%, above the ") +
                 roundedPercent(m_allowedRegressionRatio) + QStringLiteral("% gate.")}};
}

QList<PerformanceBenchmarkGateFinding> PerformanceBenchmarkGate::evaluate(
    const PerformanceBenchmarkSnapshot& current, const PerformanceBenchmarkScenario& scenario,
    const std::optional<PerformanceBenchmarkSnapshot>& baseline) const
{
    QList<PerformanceBenchmarkGateFinding> findings;
    if (scenario.peakFootprintLimitBytes && current.peakFootprintBytes &&
        *scenario.peakFootprintLimitBytes < *current.peakFootprintBytes) {
        findings.append(
            {PerformanceBenchmarkGateSeverity::failure, QStringLiteral("peakFootprintBytes"),
             rawValue(scenario.id) + QStringLiteral(" peak footprint ") +
                 QString::number(*current.peakFootprintBytes) + QStringLiteral(" exceeds limit ") +
                 QString::number(*scenario.peakFootprintLimitBytes) + u'.'});
    }
    if (!baseline)
        return findings;
    const auto asDouble = [](std::optional<qint64> value) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return double(*value);
    };
    findings += regressionFindings(QStringLiteral("renderSeconds"), current.renderSeconds,
                                   baseline->renderSeconds, scenario.id);
    findings += regressionFindings(QStringLiteral("exportSeconds"), current.exportSeconds,
                                   baseline->exportSeconds, scenario.id);
    findings += regressionFindings(QStringLiteral("peakFootprintBytes"),
                                   asDouble(current.peakFootprintBytes),
                                   asDouble(baseline->peakFootprintBytes), scenario.id);
    return findings;
}

bool PerformanceBenchmarkGate::passes(
    const PerformanceBenchmarkSnapshot& current, const PerformanceBenchmarkScenario& scenario,
    const std::optional<PerformanceBenchmarkSnapshot>& baseline) const
{
    for (const PerformanceBenchmarkGateFinding& finding : evaluate(current, scenario, baseline)) {
        if (finding.severity == PerformanceBenchmarkGateSeverity::failure)
            return false;
    }
    return true;
}

PerformanceBenchmarkScenario JsonCodec<PerformanceBenchmarkScenario>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    PerformanceBenchmarkScenario scenario;
    scenario.id = reader.required<PerformanceBenchmarkScenarioID>("id");
    scenario.slideCount = reader.required<qint64>("slideCount");
    scenario.width = reader.required<qint64>("width");
    scenario.height = reader.required<qint64>("height");
    scenario.frameRate = reader.required<qint64>("frameRate");
    scenario.iconRenderIterations = reader.required<qint64>("iconRenderIterations");
    scenario.peakFootprintLimitBytes = reader.optional<qint64>("peakFootprintLimitBytes");
    return scenario;
}

QJsonValue
JsonCodec<PerformanceBenchmarkScenario>::encode(const PerformanceBenchmarkScenario& scenario)
{
    JsonObjectWriter writer;
    writer.set("id", scenario.id);
    writer.set("slideCount", scenario.slideCount);
    writer.set("width", scenario.width);
    writer.set("height", scenario.height);
    writer.set("frameRate", scenario.frameRate);
    writer.set("iconRenderIterations", scenario.iconRenderIterations);
    writer.setOptional("peakFootprintLimitBytes", scenario.peakFootprintLimitBytes);
    return writer.object();
}

PerformanceBenchmarkSnapshot JsonCodec<PerformanceBenchmarkSnapshot>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    PerformanceBenchmarkSnapshot snapshot;
    snapshot.scenarioID = reader.required<PerformanceBenchmarkScenarioID>("scenarioID");
    snapshot.renderSeconds = reader.optional<double>("renderSeconds");
    snapshot.exportSeconds = reader.optional<double>("exportSeconds");
    snapshot.videoFrameCount = reader.optional<qint64>("videoFrameCount");
    snapshot.outputBytes = reader.optional<qint64>("outputBytes");
    snapshot.peakFootprintBytes = reader.optional<qint64>("peakFootprintBytes");
    return snapshot;
}

QJsonValue
JsonCodec<PerformanceBenchmarkSnapshot>::encode(const PerformanceBenchmarkSnapshot& snapshot)
{
    JsonObjectWriter writer;
    writer.set("scenarioID", snapshot.scenarioID);
    writer.setOptional("renderSeconds", snapshot.renderSeconds);
    writer.setOptional("exportSeconds", snapshot.exportSeconds);
    writer.setOptional("videoFrameCount", snapshot.videoFrameCount);
    writer.setOptional("outputBytes", snapshot.outputBytes);
    writer.setOptional("peakFootprintBytes", snapshot.peakFootprintBytes);
    return writer.object();
}

PerformanceBenchmarkGateFinding
JsonCodec<PerformanceBenchmarkGateFinding>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    PerformanceBenchmarkGateFinding finding;
    finding.severity = reader.required<PerformanceBenchmarkGateSeverity>("severity");
    finding.metric = reader.required<QString>("metric");
    finding.message = reader.required<QString>("message");
    return finding;
}

QJsonValue
JsonCodec<PerformanceBenchmarkGateFinding>::encode(const PerformanceBenchmarkGateFinding& finding)
{
    JsonObjectWriter writer;
    writer.set("severity", finding.severity);
    writer.set("metric", finding.metric);
    writer.set("message", finding.message);
    return writer.object();
}
