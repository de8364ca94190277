#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class BottomSheetAnswer;

// The C++ side of the modal bottom sheets of a page. A screen state owns one
// host and awaits a sheet like a pushed page:
//
//     auto choosing = sheets_.present(u"filter"_s, {{u"scope"_s, scope}});
//     const QVariant chosen = co_await guarded(choosing);   // invalid: dismissed
//
// The page's BottomSheet with that name opens while the host shows it; the
// sheet's content answers with finish(value). Dragging it down, a tap
// outside, Escape, presenting another sheet and the host's end answer none.
class BottomSheetHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString sheet READ sheet NOTIFY changed)
    Q_PROPERTY(QVariantMap arguments READ arguments NOTIFY changed)
public:
    // A drag of the sheet further down than this share of its height (or
    // than dismissDragDistance, whichever is less) dismisses it.
    static constexpr double dismissDragShare = 0.3;
    static constexpr double dismissDragDistance = 120;

    explicit BottomSheetHost(QObject* parent = nullptr);
    ~BottomSheetHost() override;

    // Opens the sheet named `sheet` with `arguments` for its content; gives
    // the value it finished with, or none when it was dismissed.
    QCoro::Task<QVariant> present(QString sheet, QVariantMap arguments = {});

    bool isOpen() const { return bool(pending_); }
    QString sheet() const { return sheet_; }
    QVariantMap arguments() const { return arguments_; }

    // From the sheet: its content chose `result` (closes the sheet).
    Q_INVOKABLE void finish(const QVariant& result);
    // Closes the sheet without a choice.
    Q_INVOKABLE void dismiss();
    // From a sheet: it closed (drag, outside tap, Escape); a no-op unless
    // the host still shows that sheet.
    Q_INVOKABLE void sheetClosed(const QString& sheet);
    // From the sheet's drag handle: the drag ended `distance` pixels down on
    // a sheet `sheetHeight` high; dismisses the sheet when that is far enough.
    Q_INVOKABLE bool dragEnded(double distance, double sheetHeight);

    static bool dragDismisses(double distance, double sheetHeight);

signals:
    void changed();

private:
    void close(const QVariant& result);

    std::shared_ptr<BottomSheetAnswer> pending_;
    QString sheet_;
    QVariantMap arguments_;
};
