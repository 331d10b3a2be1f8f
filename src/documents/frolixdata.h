// The record of a project's order with the production service. It travels by value between the open and
// save commands and the workflow; project files do not store it.
#pragma once

#include <QMetaType>
#include <QString>

struct FrolixData {
    int orderType = -1;  // -1: none
    QString orderName;
    QString tubeType;
    QString orderCode;
    int spareValue = 0;  // nothing reads it
    int status = -1;     // -1: none; 0 to 6 and 100 are the known states
    float price = 0.0f;
    QString currency;
};

Q_DECLARE_METATYPE(FrolixData)
