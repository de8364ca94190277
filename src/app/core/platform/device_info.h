/*
 * Interface for reading the device's model and its system's name and version.
 */
#pragma once

#include <QString>

class DeviceInfo
{
public:
    virtual ~DeviceInfo();
    virtual QString model() const = 0;
    virtual QString systemName() const = 0;
    virtual QString systemVersion() const = 0;
};
