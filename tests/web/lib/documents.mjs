// Reads a document the page keeps in the browser: from IndexedDB, where the page persists its
// documents (whatever the database and store are called, a record whose key ends with the
// file's name), or from the page's file system when the page shows none there.

// Returns the file's bytes as a Buffer, or null when the page has no such document.
export async function readDocument(page, name) {
  const base64 = await page.evaluate(async (fileName) => {
    const toBase64 = (bytes) => {
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    };
    const bytesOf = (value) => {
      if (!value) return null;
      if (value instanceof Uint8Array) return value;
      if (value instanceof ArrayBuffer) return new Uint8Array(value);
      if (value.contents) return bytesOf(value.contents);
      return null;
    };
    const matches = (key) => typeof key === 'string' &&
      (key === fileName || key.endsWith(`/${fileName}`));
    const request = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    for (const info of await indexedDB.databases()) {
      const db = await request(indexedDB.open(info.name));
      try {
        for (const store of db.objectStoreNames) {
          const tx = db.transaction(store, 'readonly');
          const keys = await request(tx.objectStore(store).getAllKeys());
          const key = keys.find(matches);
          if (key === undefined) continue;
          const bytes = bytesOf(await request(tx.objectStore(store).get(key)));
          if (bytes) return toBase64(bytes);
        }
      } finally {
        db.close();
      }
    }
    const fs = (window.Module && window.Module.FS) || window.FS;
    if (!fs) return null;
    try {
      return toBase64(fs.readFile(`/Documents/${fileName}`));
    } catch {
      return null;
    }
  }, name);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}
