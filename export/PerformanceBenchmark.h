#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"

// The fixed export workloads, one run's measurements, and the gate that judges a run against
// its scenario's memory limit and a baseline. The gate measures nothing itself.
enum class PerformanceBenchmarkScenarioID { nominal12, highRealistic20, stress30 };
QString rawValue(PerformanceBenchmarkScenarioID id);
std::optional<PerformanceBenchmarkScenarioID>
performanceBenchmarkScenarioIDFromRawValue(QStringView raw);
QList<PerformanceBenchmarkScenarioID> allPerformanceBenchmarkScenarioIDs();

enum class PerformanceBenchmarkGateSeverity { note, failure };
QString rawValue(PerformanceBenchmarkGateSeverity severity);
std::optional<PerformanceBenchmarkGateSeverity>
performanceBenchmarkGateSeverityFromRawValue(QStringView raw);

struct PerformanceBenchmarkScenario
{
    PerformanceBenchmarkScenarioID id = PerformanceBenchmarkScenarioID::nominal12;
    qint64 slideCount = 0;
    qint64 width = 0;
    qint64 height = 0;
    qint64 frameRate = 0;
    qint64 iconRenderIterations = 0;
    std::optional<qint64> peakFootprintLimitBytes;

    static const QList<PerformanceBenchmarkScenario>& defaultScenarios();
    static PerformanceBenchmarkScenario scenario(PerformanceBenchmarkScenarioID id);
    bool operator==(const PerformanceBenchmarkScenario&) const = default;
};

struct PerformanceBenchmarkSnapshot
{
    PerformanceBenchmarkScenarioID scenarioID = PerformanceBenchmarkScenarioID::nominal12;
    std::optional<double> renderSeconds;
    std::optional<double> exportSeconds;
    std::optional<qint64> videoFrameCount;
    std::optional<qint64> outputBytes;
    std::optional<qint64> peakFootprintBytes;

    bool operator==(const PerformanceBenchmarkSnapshot&) const = default;
};

struct PerformanceBenchmarkGateFinding
{
    PerformanceBenchmarkGateSeverity severity = PerformanceBenchmarkGateSeverity::failure;
    QString metric;
    QString message;

    bool operator==(const PerformanceBenchmarkGateFinding&) const = default;
};

class PerformanceBenchmarkGate
{
public:
    // A negative or not-a-number ratio becomes 0.
    explicit PerformanceBenchmarkGate(double allowedRegressionRatio);
    double allowedRegressionRatio() const { return m_allowedRegressionRatio; }

    QList<PerformanceBenchmarkGateFinding>
    evaluate(const PerformanceBenchmarkSnapshot& current,
             const PerformanceBenchmarkScenario& scenario,
             const std::optional<PerformanceBenchmarkSnapshot>& baseline) const;
    QList<PerformanceBenchmarkGateFinding>
    regressionFindings(const QString& metric, std::optional<double> current,
                       std::optional<double> baseline,
                       PerformanceBenchmarkScenarioID scenarioID) const;
    bool passes(const PerformanceBenchmarkSnapshot& current,
                const PerformanceBenchmarkScenario& scenario,
                const std::optional<PerformanceBenchmarkSnapshot>& baseline) const;

    bool operator==(const PerformanceBenchmarkGate&) const = default;

private:
    double m_allowedRegressionRatio = 0;
};

template <>
struct JsonCodec<PerformanceBenchmarkScenarioID>
    : EnumJsonCodec<PerformanceBenchmarkScenarioID, performanceBenchmarkScenarioIDFromRawValue>
{
};
template <>
struct JsonCodec<PerformanceBenchmarkGateSeverity>
    : EnumJsonCodec<PerformanceBenchmarkGateSeverity, performanceBenchmarkGateSeverityFromRawValue>
{
};
template <> struct JsonCodec<PerformanceBenchmarkScenario>
{
    static PerformanceBenchmarkScenario decode(const JsonNode& node);
    static QJsonValue encode(const PerformanceBenchmarkScenario& scenario);
};
template <> struct JsonCodec<PerformanceBenchmarkSnapshot>
{
    static PerformanceBenchmarkSnapshot decode(const JsonNode& node);
    static QJsonValue encode(const PerformanceBenchmarkSnapshot& snapshot);
};
template <> struct JsonCodec<PerformanceBenchmarkGateFinding>
{
    static PerformanceBenchmarkGateFinding decode(const JsonNode& node);
    static QJsonValue encode(const PerformanceBenchmarkGateFinding& finding);
};
