self.addEventListener('fetch', () => {}); // @BUILD@
