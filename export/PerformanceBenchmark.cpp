#include "export/PerformanceBenchmark.h"

#include <cmath>
#include <optional>
#include <tuple>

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

// One member of a record and its key; a std::optional member may be absent.
template <class T, class M> struct Field
{
    const char* key;
    M T::*member;
};

template <class T, class M> constexpr Field<T, M> field(const char* key, M T::*member)
{
    return {key, member};
}

template <class M> void readField(const JsonObjectReader& reader, const char* key, M& value)
{
    value = reader.required<M>(key);
}

template <class M>
void readField(const JsonObjectReader& reader, const char* key, std::optional<M>& value)
{
    value = reader.optional<M>(key);
}

template <class M> void writeField(JsonObjectWriter& writer, const char* key, const M& value)
{
    writer.set(key, value);
}

template <class M>
void writeField(JsonObjectWriter& writer, const char* key, const std::optional<M>& value)
{
    writer.setOptional(key, value);
}

// Read in the order listed, so that a failure names the first bad field.
template <class T, class Fields> T decodeFields(const JsonNode& node, const Fields& fields)
{
    const JsonObjectReader reader = node.object();
    T record;
    std::apply([&](const auto&... f) { (readField(reader, f.key, record.*f.member), ...); },
               fields);
    return record;
}

template <class T, class Fields> QJsonValue encodeFields(const T& record, const Fields& fields)
{
    JsonObjectWriter writer;
    std::apply([&](const auto&... f) { (writeField(writer, f.key, record.*f.member), ...); },
               fields);
    return writer.object();
}

using Scenario = PerformanceBenchmarkScenario;
using Snapshot = PerformanceBenchmarkSnapshot;
using Finding = PerformanceBenchmarkGateFinding;

constexpr auto kScenarioFields = std::tuple{
    field("id", &Scenario::id),
    field("slideCount", &Scenario::slideCount),
    field("width", &Scenario::width),
    field("height", &Scenario::height),
    field("frameRate", &Scenario::frameRate),
    field("iconRenderIterations", &Scenario::iconRenderIterations),
    field("peakFootprintLimitBytes", &Scenario::peakFootprintLimitBytes),
};

constexpr auto kSnapshotFields = std::tuple{
    field("scenarioID", &Snapshot::scenarioID),
    field("renderSeconds", &Snapshot::renderSeconds),
    field("exportSeconds", &Snapshot::exportSeconds),
    field("videoFrameCount", &Snapshot::videoFrameCount),
    field("outputBytes", &Snapshot::outputBytes),
    field("peakFootprintBytes", &Snapshot::peakFootprintBytes),
};

constexpr auto kFindingFields = std::tuple{
    field("severity", &Finding::severity),
    field("metric", &Finding::metric),
    field("message", &Finding::message),
};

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
    return decodeFields<PerformanceBenchmarkScenario>(node, kScenarioFields);
}

QJsonValue
JsonCodec<PerformanceBenchmarkScenario>::encode(const PerformanceBenchmarkScenario& scenario)
{
    return encodeFields(scenario, kScenarioFields);
}

PerformanceBenchmarkSnapshot JsonCodec<PerformanceBenchmarkSnapshot>::decode(const JsonNode& node)
{
    return decodeFields<PerformanceBenchmarkSnapshot>(node, kSnapshotFields);
}

QJsonValue
JsonCodec<PerformanceBenchmarkSnapshot>::encode(const PerformanceBenchmarkSnapshot& snapshot)
{
    return encodeFields(snapshot, kSnapshotFields);
}

PerformanceBenchmarkGateFinding
JsonCodec<PerformanceBenchmarkGateFinding>::decode(const JsonNode& node)
{
    return decodeFields<PerformanceBenchmarkGateFinding>(node, kFindingFields);
}

QJsonValue
JsonCodec<PerformanceBenchmarkGateFinding>::encode(const PerformanceBenchmarkGateFinding& finding)
{
    return encodeFields(finding, kFindingFields);
}
