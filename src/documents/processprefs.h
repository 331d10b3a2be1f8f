// The local build parameters of a project: its own copy of the dimensions the appliance builders use, so
// that a project reopened later is rebuilt with the values it was designed with. -1.0 in a float field
// means "not set: the global preference applies". Lengths are millimetres; several are radii offered as
// diameters. The field order is the one the project file numbers (1 to 32); field 13 is carried only.
#pragma once

#include <QMetaType>

struct ProcessPrefs {
    float extOffset = -1.0f;                   // 1  bands thickness
    float intOffset = -1.0f;                   // 2  bands internal offset
    float extOffsetExt = -1.0f;                // 3  band extensions thickness
    float intOffsetExt = -1.0f;                // 4  band extensions internal offset
    float armsRFRadius = -1.0f;                // 5  reinforced arms radius
    float tArmsWidth2 = -1.0f;                 // 6  TAD arm width with two TADs
    float tArmsWidth4 = -1.0f;                 // 7  TAD arm width with four TADs
    float armsReserved = -1.0f;                // 8  carried only
    float minDistance = -1.0f;                 // 9  arms distance from the model
    float quillonMinDistance = -1.0f;          // 10 the same for the Quillon expander schemes
    float supportsRadius = -1.0f;              // 11
    float supportsTadsRadius = -1.0f;          // 12 supports to the TADs
    float spareParameter = -1.0f;              // 13 never read or written
    float retainerExtOffset = -1.0f;           // 14 retainer thickness
    float retainerIntOffset = -1.0f;           // 15
    float retainerSupportsRadius = -1.0f;      // 16
    float armsTBLowRadius = -1.0f;             // 17 lower-arch arms radius
    float armsTBRadius = -1.0f;                // 18 upper-arch arms radius
    float faceOffset = -1.0f;                  // 19 face-mask offset from the face
    float frontThickness = -1.0f;              // 20 face-mask thickness on the forehead
    float chinThickness = -1.0f;               // 21 face-mask thickness on the chin
    int tadRingType = 1;                       // 22 1 or 2, chosen in the TAD commands
    float tadsExtRadius = 2.15f;               // 23 TAD ring external radius
    float tadRingHeight = 1.0f;                // 24
    bool securityChecksDisabled = false;       // 25
    bool undercutsCorrectionDisabled = false;  // 26 build on the arch itself, not its corrected copy
    float tubeLength = -1.0f;                  // 27
    float tubeWidth = -1.0f;                   // 28
    float tubeFilletRadius = -1.0f;            // 29
    float tubeHeight = -1.0f;                  // 30
    float tubeHoleWidth = -1.0f;               // 31
    float tubeHoleHeight = -1.0f;              // 32
};

Q_DECLARE_METATYPE(ProcessPrefs)
