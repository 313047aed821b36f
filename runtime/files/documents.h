// Start-up and shutdown hooks of the document file store.
#pragma once

namespace tessaril {

// Marks every entry free (start-up).
void ResetDocuments();
// Closes every file still open (shutdown), so that a restarted runtime starts empty.
void CloseAllDocuments();
// Files open now (taken entries).
int OpenDocumentCount();

}  // namespace tessaril
