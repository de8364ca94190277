#pragma once

#include "core/navigation/route_arguments.h"

#include <QString>
#include <QVariantMap>

class RouteTable;

// The two full-screen tutorial viewers: their names, arguments and registration.
namespace tutorial_routes {
inline const QString pdf = QStringLiteral("TutorialPdfScreen");
inline const QString video = QStringLiteral("TutorialVideoScreen");

void registerTutorialRoutes(RouteTable& table);
} // namespace tutorial_routes

// TutorialPdfScreen(file): the local PDF file, shown page by page.
struct TutorialPdfArgs
{
    static const QString& routeName() { return tutorial_routes::pdf; }
    QString file;

    QVariantMap toArguments() const { return {{QStringLiteral("file"), file}}; }
    static TutorialPdfArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("file")).toString()};
    }
    bool operator==(const TutorialPdfArgs&) const = default;
};

// TutorialVideoScreen(file): the local video file, played in the app.
struct TutorialVideoArgs
{
    static const QString& routeName() { return tutorial_routes::video; }
    QString file;

    QVariantMap toArguments() const { return {{QStringLiteral("file"), file}}; }
    static TutorialVideoArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("file")).toString()};
    }
    bool operator==(const TutorialVideoArgs&) const = default;
};
