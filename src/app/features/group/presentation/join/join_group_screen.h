#pragma once

#include "core/navigation/screen_state.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace join_group_screen {
inline const QString title = QStringLiteral("Gabung Grup TVL");
inline const QString intro = QStringLiteral("Gabung ke grup baca dengan QR atau kode gabung dari anggota grup.");
inline const QString scanLabel = QStringLiteral("Scan QR");
inline const QString orLabel = QStringLiteral("atau");
inline const QString codeLabel = QStringLiteral("Masukkan Kode Gabung");
inline const QString codeHint = QStringLiteral("XXXX-XXXX");
inline const QString continueLabel = QStringLiteral("Lanjut");
inline const QString aimText = QStringLiteral("Arahkan kamera ke QR undangan grup");
inline const QString typeInsteadLabel = QStringLiteral("Masukkan kode saja");
inline const QString invalidCode = QStringLiteral("Kode gabung tidak valid. Kode terdiri dari 8 huruf/angka.");
constexpr int maxCodeLength = 9;
} // namespace join_group_screen

// Takes a join code by camera scan or by typing and opens what it leads to
// in place of this page.
class JoinGroupScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool handled READ handled NOTIFY handledChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(int maxCodeLength READ maxCodeLength CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString scanLabel READ scanLabel CONSTANT)
    Q_PROPERTY(QString orLabel READ orLabel CONSTANT)
    Q_PROPERTY(QString codeLabel READ codeLabel CONSTANT)
    Q_PROPERTY(QString codeHint READ codeHint CONSTANT)
    Q_PROPERTY(QString continueLabel READ continueLabel CONSTANT)
    Q_PROPERTY(QString aimText READ aimText CONSTANT)
    Q_PROPERTY(QString typeInsteadLabel READ typeInsteadLabel CONSTANT)
public:
    JoinGroupScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                         QObject* parent = nullptr);
    ~JoinGroupScreenState() override;

    // The scanner view is shown while scanning (the camera scanner counts as
    // available on every desktop; without a camera its picture stays empty).
    bool scanning() const { return scanning_; }
    bool handled() const { return handled_; }
    QString code() const { return code_; }
    // The field's text, cut to nine characters (its case is kept).
    void setCode(const QString& code);
    int maxCodeLength() const { return join_group_screen::maxCodeLength; }

    QString title() const { return join_group_screen::title; }
    QString intro() const { return join_group_screen::intro; }
    QString scanLabel() const { return join_group_screen::scanLabel; }
    QString orLabel() const { return join_group_screen::orLabel; }
    QString codeLabel() const { return join_group_screen::codeLabel; }
    QString codeHint() const { return join_group_screen::codeHint; }
    QString continueLabel() const { return join_group_screen::continueLabel; }
    QString aimText() const { return join_group_screen::aimText; }
    QString typeInsteadLabel() const { return join_group_screen::typeInsteadLabel; }

    // "Scan QR": the scanner view, ready for the next detection.
    Q_INVOKABLE void startScan();
    // "Masukkan kode saja": back to the choice view (the camera is released).
    Q_INVOKABLE void stopScan();
    // Enter in the code field and "Lanjut".
    Q_INVOKABLE void submitCode() { openCode(code_); }
    // Opens the detail of the code in `text`, or says that it holds none.
    Q_INVOKABLE void openCode(const QString& text);
    // The scanner's values of one detection, in its order: the first text
    // is opened unless one is being handled.
    Q_INVOKABLE void detected(const QStringList& values);
    Q_INVOKABLE void close();

signals:
    void scanningChanged();
    void handledChanged();
    void codeChanged();

private:
    void setHandled(bool handled);

    bool scanning_ = false;
    bool handled_ = false;
    QString code_;
};
