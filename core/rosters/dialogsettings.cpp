/*
 * Builds the specs of two roster file dialogs from the header's filter texts and, for opening, its
 * title; each call returns a new value, independent of earlier ones.
 */
#include "core/rosters/dialogsettings.h"

namespace RosterDialogs {

Platform::FileDialogSpec MainOpenDialog()
{
    Platform::FileDialogSpec spec;
    spec.mode = Platform::FileDialogSpec::Mode::Open;
    spec.title = OpenTitle;
    spec.filters = Platform::ParseFilter(OpenFilter);
    spec.filterIndex = 0;
    return spec;
}

Platform::FileDialogSpec EditorSaveDialog()
{
    Platform::FileDialogSpec spec;
    spec.mode = Platform::FileDialogSpec::Mode::Save;
    spec.filters = Platform::ParseFilter(SaveFilter);
    spec.filterIndex = 0;
    return spec;
}

} // namespace RosterDialogs
