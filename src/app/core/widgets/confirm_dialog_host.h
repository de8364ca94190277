#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class BottomSheetAnswer;

// The C++ side of a page's confirmation dialog. A screen state owns one and
// awaits the answer:
//
//     auto asking = confirm_.ask(request);
//     if (!co_await guarded(asking))
//         co_return;
//
// "Batal", Escape, a tap outside (when allowed), another question and the
// host's end answer false; only the confirm button answers true.
class ConfirmDialogHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(Tone tone READ tone NOTIFY changed)
    Q_PROPERTY(bool filled READ filled NOTIFY changed)
    Q_PROPERTY(bool closesOnOutsideTap READ closesOnOutsideTap NOTIFY changed)
public:
    // The confirm button's colour.
    enum class Tone { Primary, Error, Brand, Success };
    Q_ENUM(Tone)

    // One question: its title and text, the confirm button's label and
    // colour, whether that button is filled (else its text is in the colour),
    // and whether a tap outside closes the dialog (as a no).
    struct Request
    {
        QString title;
        QString text;
        QString confirmLabel;
        Tone tone = Tone::Primary;
        bool filled = true;
        bool closesOnOutsideTap = true;
    };

    static inline const QString cancelText = QStringLiteral("Batal");

    explicit ConfirmDialogHost(QObject* parent = nullptr);
    ~ConfirmDialogHost() override;

    QCoro::Task<bool> ask(Request request);

    bool isOpen() const { return bool(pending_); }
    QString title() const { return request_.title; }
    QString text() const { return request_.text; }
    QString confirmLabel() const { return request_.confirmLabel; }
    QString cancelLabel() const { return cancelText; }
    Tone tone() const { return request_.tone; }
    bool filled() const { return request_.filled; }
    bool closesOnOutsideTap() const { return request_.closesOnOutsideTap; }

    // From the dialog: the confirm button (true) or any other way out.
    Q_INVOKABLE void answer(bool confirmed);

signals:
    void changed();

private:
    std::shared_ptr<BottomSheetAnswer> pending_;
    Request request_;
};
