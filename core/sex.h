// A pupil's sex as the seat rules and class lists know it (None: not given).
#pragma once

namespace Rules {

enum class Sex { None, Boy, Girl };

} // namespace Rules
