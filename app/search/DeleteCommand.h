#pragma once
// The Delete command of the delete search. After "Are you sure" it asks for
// the administrator password, settles an open abstract (the save prompt,
// then it is closed), writes and checks the deletion archive, and only then
// deletes the ticked abstracts (at most 50, or every abstract after a
// listing without criteria with every row ticked) from every abstract table
// in one transaction. A shut gate, a cancelled save prompt, an archive that
// cannot be written or fails its check, or a failed deletion delete nothing.

class frmDeleteSearch;

void RunDeleteCommand(frmDeleteSearch &window);
