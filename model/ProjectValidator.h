#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "model/Expected.h"
#include "model/ProjectValidationDiagnostic.h"
#include "model/ProjectValidationError.h"

struct CanvasComponentLibrary;
struct ProjectEnvelope;

// Judges whether an envelope may be opened, saved or exported. Holds no state: every call is a
// pure function of its arguments and may run on any thread.
//
// Two passes: the structural pass holds every rule and limit of the format and stops at its
// first failure; the runtime pass adds warnings about size and portability and a few errors
// about media kinds. Findings name the offending value by a path such as
// "state.project.slides[2].textBlocks[0].frame.height".
struct ProjectValidator
{
    // Fails with the first blocking finding; warnings never fail.
    Expected<void, ProjectValidationError> validate(const ProjectEnvelope& envelope) const;

    // The structural failure first (at most one), then every runtime finding, in walk order.
    QList<ProjectValidationDiagnostic> diagnostics(const ProjectEnvelope& envelope) const;

    // The component-library rules alone. Portable component packages pass no asset ids and the
    // path "components", so that every media overlay there names a missing asset.
    Expected<void, ProjectValidationError>
    validateComponentLibrary(const CanvasComponentLibrary& library, const QSet<QString>& assetIds,
                             const QString& path) const;

    // The longest accepted Base64 text of an embedded data URL, in UTF-8 bytes: the project
    // media byte limit with Base64's growth and some slack.
    static qint64 embeddedPayloadLimit();

    bool operator==(const ProjectValidator&) const = default;
};
