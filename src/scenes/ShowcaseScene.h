#pragma once

namespace scenes {

/// "Showcase": the place to look at the art and the controls. The sixteen balls roll on the
/// cloth under the table camera, with sprites on the table and a panel of UI controls.
void BuildShowcaseScene();

}  // namespace scenes
