#pragma once

#include <QUrl>

#include <QCoro/QCoroTask>

class UrlLauncher;

namespace app_session_actions {

// The privacy policy's page: the web base URL followed by "/privacy".
QUrl privacyPolicyUrl();

// Opens the privacy policy in the browser when the system says it can open
// it; otherwise (or without a configured web address) nothing happens.
QCoro::Task<> openPrivacyPolicy(UrlLauncher* launcher);

} // namespace app_session_actions
