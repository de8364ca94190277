#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The layout decisions as the views read them (`LayoutRules` in QML): window
// classes, page placement, content widths and grid columns. The views only
// place what these return.
class LayoutRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // PageWidth in QML.
    enum PageWidthValue { Form, Content, Wide };
    Q_ENUM(PageWidthValue)
    // WindowSize in QML.
    enum WindowSizeValue { Compact, Medium, Expanded };
    Q_ENUM(WindowSizeValue)

    explicit LayoutRules(QObject* parent = nullptr);
    ~LayoutRules() override;

    Q_INVOKABLE int windowSize(qreal windowWidth) const;
    Q_INVOKABLE bool isCompact(qreal windowWidth) const;
    Q_INVOKABLE bool isCoverScreen(qreal windowWidth) const;
    Q_INVOKABLE bool isTablet(qreal windowWidth) const;
    Q_INVOKABLE int pageMaxWidth(int pageWidth) const;

    // {kind: "fullWidth" | "card" | "limited", padding, maxWidth, cardRadius,
    // cardPadding}; a negative padding asks for the default one.
    Q_INVOKABLE QVariantMap tabletPage(qreal windowWidth, int pageWidth, qreal padding = -1) const;
    Q_INVOKABLE qreal constrainedWidth(qreal availableWidth, qreal maxWidth) const;
    Q_INVOKABLE int gridColumns(qreal availableWidth, qreal wideMinWidth) const;
    Q_INVOKABLE qreal gridTileWidth(qreal availableWidth, int columns, qreal spacing) const;
};
