#pragma once

#include "core/utils/app_exception.h"

#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class SecureStoreError : public AppException
{
public:
    using AppException::AppException;
};

// The system keychain. A missing entry reads as none and deletes as done;
// any other failure raises SecureStoreError. Never falls back to plain files.
class SecureStore
{
public:
    virtual ~SecureStore();
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
