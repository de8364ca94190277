#pragma once

#include <QString>

#include <algorithm>
#include <climits>

// What the one-time-code pages share about sending a code.
namespace otp_send {

inline const QString sendLabel = QStringLiteral("Kirim OTP");
inline const QString verifyLabel = QStringLiteral("Verifikasi");
inline const QString pageTitle = QStringLiteral("Verifikasi OTP");
inline const QString sendTitle = QStringLiteral("Kirim Kode OTP");
inline const QString enterTitle = QStringLiteral("Masukkan kode OTP");
inline const QString sendLinePrefix = QStringLiteral("Klik tombol di bawah untuk mengirimkan kode OTP ke WhatsApp ");
inline const QString sentLinePrefix = QStringLiteral("Kode dikirim ke ");
inline const QString codeHelp = QStringLiteral("Masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda");
inline const QString resendLabel = QStringLiteral("Kirim Ulang OTP");
inline const QString resendWaitPrefix = QStringLiteral("Kirim Ulang OTP dalam ");
inline const QString resendWaitSuffix = QStringLiteral(" detik");
inline const QString sentText = QStringLiteral("Kode OTP berhasil dikirim ke nomor WhatsApp Anda.");
inline const QString codeLengthText = QStringLiteral("Masukkan 4 digit kode OTP.");

// The wait after the (n+1)-th successful send of a page: 30 s doubled per
// earlier send, without an upper bound other than the int range.
inline int cooldownAfter(int earlierSends)
{
    if (earlierSends >= 26)
        return INT_MAX;
    return int(std::min<long long>(30LL << std::max(earlierSends, 0), INT_MAX));
}

// The resend button's text for the seconds left.
inline QString resendText(int remaining)
{
    return remaining > 0 ? resendWaitPrefix + QString::number(remaining) + resendWaitSuffix : resendLabel;
}

} // namespace otp_send
