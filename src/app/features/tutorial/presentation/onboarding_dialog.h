#pragma once

#include "features/tutorial/data/tutorial_service.h"

#include "core/di/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <QCoro/QCoroTask>

class Navigator;
class NoticeArea;
class OnboardingDialogState;
class ScreenState;

namespace onboarding_dialog {
inline const QString welcomeTitle = QStringLiteral("Selamat datang di TVL");
inline const QString welcomeText = QStringLiteral(
    "Mari mulai perjalanan membaca Kitab Suci bersama. Pilih cara belajar yang paling nyaman untuk Anda.");
inline const QString textTitle = QStringLiteral("Tutorial teks");
inline const QString textSubtitle = QStringLiteral("Panduan langkah demi langkah");
inline const QString videoTitle = QStringLiteral("Tutorial video");
inline const QString videoSubtitle = QStringLiteral("Tonton cara pakai aplikasi");
inline const QString laterLabel = QStringLiteral("Nanti saja");
inline const QString downloadingPrefix = QStringLiteral("Mengunduh ");
inline const QString unavailableNotice =
    QStringLiteral("Tutorial belum bisa diunduh. Periksa koneksi internet Anda.");

// The first-run key: "onboarding_seen_" followed by the phone, or "anon"
// when none is known (an empty phone gives the bare prefix).
QString seenKey(const std::optional<QString>& phone);

// Shows the welcome dialog once per key on this machine: the key is stored
// first, then the dialog is shown if `context` is still shown. Completes
// when it closes, or at once when it is not shown.
QCoro::Task<> showOnboardingIfFirstTime(ScreenState& context, std::optional<QString> phone);
// Shows the welcome dialog over `context`'s page; completes when it closes.
// Reads and writes no preference.
QCoro::Task<> showOnboardingDialog(ScreenState& context);

// How a dialog gets on screen: the app puts OnboardingDialog.qml over the
// page of `context` in its window; tests script it. Completes when the
// dialog has closed.
class Presenter
{
public:
    virtual ~Presenter();
    virtual QCoro::Task<> present(ScreenState& context, OnboardingDialogState& dialog) = 0;
};
extern const Provider<Presenter> presenterProvider;
} // namespace onboarding_dialog

// One choice of the welcome dialog: a tutorial kind, its texts and icon, and
// whether a request for its file runs (`busy`). While busy and the service
// downloads the kind, the row shows "Mengunduh <n>%" and the fraction.
class OnboardingOptionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the welcome dialog")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString iconName READ iconName CONSTANT)
    Q_PROPERTY(bool usesErrorColor READ usesErrorColor CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
public:
    OnboardingOptionState(OnboardingDialogState& dialog, TutorialService& service, TutorialType type);

    TutorialType type() const { return type_; }
    QString title() const;
    QString subtitle() const;
    QString iconName() const;
    bool usesErrorColor() const { return type_ == TutorialType::Video; }
    bool busy() const { return busy_; }
    bool showsProgress() const;
    double fraction() const;
    // The subtitle, or "Mengunduh 42%" while the kind downloads for this row.
    QString detailText() const;

    // Requests the file (once at a time) and opens it, or shows the notice.
    Q_INVOKABLE void open();

signals:
    void changed();

private:
    static QCoro::Task<> openFile(QPointer<OnboardingOptionState> self);

    OnboardingDialogState& dialog_;
    TutorialService& service_;
    TutorialType type_;
    bool busy_ = false;
};

// The welcome dialog while it is shown: its texts, its two options, and
// whether it is still open. `close()` ends it ("Nanti saja", Escape, a tap
// outside, or a viewer being opened).
class OnboardingDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by onboarding_dialog::showOnboardingDialog")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString laterLabel READ laterLabel CONSTANT)
    Q_PROPERTY(OnboardingOptionState* textOption READ textOption CONSTANT)
    Q_PROPERTY(OnboardingOptionState* videoOption READ videoOption CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY closed)
public:
    OnboardingDialogState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                          QObject* parent = nullptr);

    QString title() const { return onboarding_dialog::welcomeTitle; }
    QString text() const { return onboarding_dialog::welcomeText; }
    QString laterLabel() const { return onboarding_dialog::laterLabel; }
    OnboardingOptionState* textOption() const { return textOption_; }
    OnboardingOptionState* videoOption() const { return videoOption_; }
    OnboardingOptionState* option(TutorialType type) const;

    bool isOpen() const { return open_; }
    Q_INVOKABLE void close();

    Navigator* navigator() const { return navigator_; }
    NoticeArea& notices() const { return notices_; }

signals:
    void closed();

private:
    QPointer<Navigator> navigator_;
    NoticeArea& notices_;
    OnboardingOptionState* textOption_;
    OnboardingOptionState* videoOption_;
    bool open_ = true;
};
