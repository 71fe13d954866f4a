#pragma once

#include "common/ui/picture_sets.h"
#include "support/test_support.h"

// The value and picker pictures (Qiu/GuoLv/) of the built program folder,
// loaded once for every window test that needs them.
namespace TestSupport {

inline const Get_Bmp_Inf &valuePictures()
{
    static const Get_Bmp_Inf set = [] {
        Get_Bmp_Inf s;
        s.load(builtProgramFolder() + QStringLiteral("Qiu/GuoLv/"));
        return s;
    }();
    return set;
}

} // namespace TestSupport
